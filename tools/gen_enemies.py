#!/usr/bin/env python3
"""Writes content/enemies.json: the seventeen enemies of the fight ladder, step 0 to 16, with their
combat values, names in English, German and Polish, pictures (tools/gen_sprites.py draws enemy_N),
effects and blow sound.

The values come from two curves designed with the balance simulator (`stickguard-sim --days 7 --out DIR`,
see docs/balance.md): the attack and the defense a player needs for a fair chance against step n.
Every fight starts the player at 1000 hit points and ends in a draw after five blows of the player, so

- the enemy's hit points are what `NEED_ATTACK[n]` minus its defense deals in 4.5 blows: five blows
  win, and a critical blow or two leave room for a lower attack;
- the enemy's attack is `NEED_DEFENSE[n]` plus 175: with that defense each of its five blows takes 175,
  875 in all, and its critical blows (up to 20 %) and the player's blocks decide the close cases.

    python3 tools/gen_enemies.py
"""

import json
import os

# The player's attack and defense at which step n is a fair fight. Attack comes mostly from skill
# points (100 a point) and training, defense from skill points, training and the shields and helmets,
# so the early steps need a few points and the last ones the long trainings and the late items.
NEED_ATTACK = [100, 250, 450, 700, 900, 1300, 1900, 2500, 3700, 6000, 8000, 9500, 10500, 12500, 14000, 16000, 18500]
NEED_DEFENSE = [0, 50, 120, 250, 400, 650, 1000, 1400, 2200, 4300, 6200, 8200, 9500, 12800, 16700, 23400, 32500]
CRITICAL = [0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20]

# Names, pictures, effects and sounds, step by step; the pictures are drawn by tools/gen_sprites.py.
LOOKS = [
    (("Rookie", "Neuling", "Nowicjusz"), "fx_punch", "fx_hitSpark", "fx_hitStar", "punch"),
    (("Street brawler", "Straßenschläger", "Zadymiarz"), "fx_punch", "fx_hitSpark", "fx_hitStar", "punch"),
    (("Stick fighter", "Stockkämpfer", "Wojownik z kijem"), "fx_smash", "fx_hitSpark", "fx_hitStar", "swing"),
    (("Boxer", "Boxer", "Bokser"), "fx_punch", "fx_hitStar", "fx_hitRing", "punch"),
    (("Karateka", "Karateka", "Karateka"), "fx_punch", "fx_hitSpark", "fx_hitRing", "punch"),
    (("Bandit", "Bandit", "Bandyta"), "fx_smash", "fx_hitStar", "fx_hitBlood", "swing"),
    (("Viking", "Wikinger", "Wiking"), "fx_slash", "fx_hitBlood", "fx_hitSpark", "slash"),
    (("Knight", "Ritter", "Rycerz"), "fx_slash", "fx_hitSpark", "fx_hitBlood", "slash"),
    (("Ninja", "Ninja", "Ninja"), "fx_slash", "fx_hitBlood", "fx_hitRing", "slash"),
    (("Samurai", "Samurai", "Samuraj"), "fx_slash", "fx_hitBlood", "fx_hitSpark", "slash"),
    (("Gladiator", "Gladiator", "Gladiator"), "fx_smash", "fx_hitBlood", "fx_hitRing", "swing"),
    (("Barbarian", "Barbar", "Barbarzyńca"), "fx_smash", "fx_hitStar", "fx_hitBlood", "swing"),
    (("Pirate", "Pirat", "Pirat"), "fx_slash", "fx_hitBlood", "fx_hitSpark", "slash"),
    (("Wizard", "Zauberer", "Czarodziej"), "fx_magic", "fx_hitRing", "fx_hitStar", "magic"),
    (("Dark knight", "Dunkler Ritter", "Mroczny rycerz"), "fx_slash", "fx_hitBlood", "fx_hitRing", "slash"),
    (("Champion's guard", "Wache des Champions", "Strażnik mistrza"), "fx_smash", "fx_hitSpark", "fx_hitBlood", "swing"),
    (("The Champion", "Der Champion", "Mistrz"), "fx_slash", "fx_hitBlood", "fx_hitRing", "slash"),
]


def r(x):
    """Two significant digits above 100: the values read as round numbers."""
    return int(float(f"{x:.2g}")) if x >= 100 else int(round(x))


def enemies():
    result = []
    for step in range(17):
        attack_needed, defense_needed = NEED_ATTACK[step], NEED_DEFENSE[step]
        defense = r(attack_needed * 0.45) if step > 0 else 0
        health = r((attack_needed - defense) * 4.5)
        names, attack_fx, hit_fx, hit_fx2, sound = LOOKS[step]
        result.append({
            "step": step,
            "names": list(names),
            "attack": r(defense_needed + 175),
            "defense": defense,
            "criticalAttackChance": CRITICAL[step],
            "healthPoints": health,
            "sprite": f"enemy_{step}",
            "attackParticle": attack_fx,
            "hitParticle": hit_fx,
            "hitParticle2": hit_fx2,
            "attackSound": sound,
        })
    return result


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "content", "enemies.json")
    lines = ",\n".join("    " + json.dumps(e, ensure_ascii=False) for e in enemies())
    with open(path, "w", encoding="utf-8") as f:
        f.write('{\n  "comment": "The fight ladder, step 0 to 16 (written by tools/gen_enemies.py).",\n'
                '  "enemies": [\n' + lines + "\n  ]\n}\n")
    print(f"wrote {os.path.normpath(path)}")


if __name__ == "__main__":
    main()
