#!/usr/bin/env python3
"""Writes content/items.json and content/upgrades.json: every shop item and other upgrade with its
scene values, picture and names in English, German and Polish.

The values come from a few curves (below) that were designed with the balance simulator
(`stickguard-sim --days 7 --out DIR`, see docs/balance.md): change a curve, run this script, run the
simulator, read its report. The JSON files are what the game reads; this script only keeps their
design in one place.

    python3 tools/gen_items.py
"""

import json
import os

def names(en, de, pl):
    """A text in the game's three languages, in the order en, de, pl."""
    return [en, de, pl]
W=[("Stone","Stein","Kamień"),("Knife","Messer","Nóż"),("Axe","Axt","Topór"),("Shuriken","Shuriken","Shuriken"),
("Spear","Speer","Włócznia"),("Hammer","Hammer","Młot"),("Boomerang","Bumerang","Bumerang"),("Brick","Ziegel","Cegła"),
("Dagger","Dolch","Sztylet"),("Arrow","Pfeil","Strzała"),("Mace","Morgenstern","Morgensztern"),("Sickle","Sichel","Sierp"),
("Kunai","Kunai","Kunai"),("Bomb","Bombe","Bomba"),("Trident","Dreizack","Trójząb"),("Crystal","Kristall","Kryształ"),
("Gold star","Goldstern","Złota gwiazda")]
S=[("Stickman","Strichmann","Patyczak"),("Ninja","Ninja","Ninja"),("Sportsman","Sportler","Sportowiec"),("King","König","Król"),
("Wizard","Zauberer","Czarodziej"),("Traveller","Reisender","Podróżnik"),("Gentleman","Gentleman","Dżentelmen")]
SH=[("Wooden shield","Holzschild","Drewniana tarcza"),("Buckler","Faustschild","Puklerz"),("Iron shield","Eisenschild","Żelazna tarcza"),
("Bronze shield","Bronzeschild","Brązowa tarcza"),("Tower shield","Turmschild","Tarcza wieżowa"),("Knight's shield","Ritterschild","Tarcza rycerza"),
("Dragon shield","Drachenschild","Smocza tarcza"),("Golden shield","Goldschild","Złota tarcza")]
H=[("Leather cap","Lederkappe","Skórzana czapka"),("Iron helmet","Eisenhelm","Żelazny hełm"),("Viking helmet","Wikingerhelm","Hełm wikinga"),
("Knight's helmet","Ritterhelm","Hełm rycerza"),("Samurai helmet","Samuraihelm","Hełm samuraja"),("Horned helmet","Hörnerhelm","Rogaty hełm"),
("Crystal helmet","Kristallhelm","Kryształowy hełm"),("Golden helmet","Goldhelm","Złoty hełm")]
C=[("Stick","Stock","Kij"),("Club","Keule","Pałka"),("Short sword","Kurzschwert","Krótki miecz"),("Battle axe","Streitaxt","Topór bojowy"),
("Katana","Katana","Katana"),("Long sword","Langschwert","Długi miecz"),("War hammer","Kriegshammer","Młot bojowy"),("Golden sword","Goldschwert","Złoty miecz")]
def r(x):
    """Three significant digits: prices and bonuses read as round numbers on the panels."""
    return float(f"{x:.3g}")


# The curves. Per item i of a family: the gain per level grows by `gain` per item, and the payback
# time of the first upgrade (price / gain per second of play) by `payback` per item, so that later
# items cost more per unit of income and the week does not run out of content. Gain per second of
# play counts a click gain at 1.2 blocks per second.
# The idle share of an item's gain (idle / click) is small, 5 % and 7.5 %: the game pays the idle gain
# for every second away (up to a day), and with three ten-minute sessions a day that is 23.5 hours
# away to half an hour of play, so this share makes the time away pay about 1.5 times what play earns
# (a quarter made it eight times, and the shop ran out by day 4).
BLOCKS_PER_SECOND = 1.2
THROW = dict(click=1.0, idle=0.05, gain=2.6, payback0=45.0, payback=1.6, unlock=2.2, first_unlock=15.0)
STICK = dict(click=0.8, idle=0.06, gain=6.0, payback0=70.0, payback=3.1, unlock=2.5, first_unlock=40.0)
COMBAT = dict(unlock0=260.0, growth=10.5, upgrade_share=0.6)

# The record's click bonus of each gain family before anything is chosen (its stored default): the
# family's first item must not give less per level, or choosing it would lower the click gain.
START_CLICK = 1.0

# A single-level item holds as many levels of its own gain as this: enough that it gives more than
# the item before it at its maximum (stickman 5 has 50 levels, at a sixth of the gain per level).
SINGLE = 13

out = {"throwWeapons": [], "stickmen": [], "shields": [], "helmets": [], "charWeapons": []}
wmax = [12, 12, 14, 15, 16, 18, 20, 20, 22, 24, 25, 25, 25, 30, 30, 30, 40]
smax = [10, 12, 16, 22, 30, 50, 1]


def gain_family(key, curve, maxes, lst, sprite, picture):
    for i, n in enumerate(lst):
        click = curve["click"] * curve["gain"] ** i
        idle = curve["idle"] * curve["gain"] ** i
        per_second = idle + click * BLOCKS_PER_SECOND
        upgrade = per_second * curve["payback0"] * curve["payback"] ** i
        unlock = curve["first_unlock"] if i == 0 else upgrade * curve["unlock"]
        if i == 0:
            click = max(click, START_CLICK)
        if maxes[i] == 1:  # a single level: all of the item's worth, and its price, is in its purchase
            click *= SINGLE
            idle *= SINGLE
            unlock *= SINGLE
        out[key].append({"itemIndex": i, "maxItemLevel": maxes[i], "itemUnlockCost": r(unlock),
                         "upgradeCost": r(upgrade), "weaponIdleGain": r(idle), "weaponClickGain": r(click),
                         "sprite": sprite(i), "picture": picture(i), "names": names(*n)})


gain_family("throwWeapons", THROW, wmax, W, lambda i: f"weapon_{i}", lambda i: f"weapon_{i}")
gain_family("stickmen", STICK, smax, S, lambda i: f"stickman_{i}", lambda i: f"stickman_{i}_stand")

fmax = [5, 8, 10, 12, 15, 18, 20, 25]
for key, first, second, lst, base, pic in (
        ("shields", "givedDefense", "givedBlockChance", SH, 1.0, "shield"),
        ("helmets", "givedDefense", "enemyCriticLowerChance", H, 1.2, "helmet"),
        ("charWeapons", "givedAttack", "givedCriticChance", C, 1.4, "charweapon")):
    for i, n in enumerate(lst):
        unlock = COMBAT["unlock0"] * base * COMBAT["growth"] ** i
        out[key].append({"itemIndex": i, "maxItemLevel": fmax[i], "itemUnlockCost": r(unlock),
                         "upgradeCost": r(unlock * COMBAT["upgrade_share"]), first: r(2 * 2.2 ** i),
                         second: r(1 + 0.5 * i), "picture": f"{pic}_{i}", "names": names(*n)})


def dump(o):
    parts = []
    for k, v in o.items():
        rows = ",\n".join("    " + json.dumps(e, ensure_ascii=False) for e in v)
        parts.append(f'  "{k}": [\n{rows}\n  ]')
    return "{\n" + ",\n".join(parts) + "\n}"


here = os.path.dirname(os.path.abspath(__file__))
content = os.path.join(here, "..", "content")
with open(os.path.join(content, "items.json"), "w", encoding="utf-8") as f:
    f.write(dump(out) + "\n")
U=[
(10,200,False,0,("Shield 1 % larger per level","Schild je Stufe 1 % größer","Tarcza o 1 % większa na poziom")),
(8,500,False,0,("Weapons fly slower at top speed","Geringere Höchstgeschwindigkeit der Waffen","Niższa maksymalna prędkość broni")),
(6,1500,False,0,("One more day of absence pay per level","Je Stufe ein Tag mehr Einkommen bei Abwesenheit","Dzień więcej dochodu pod nieobecność na poziom")),
(25,1000,False,0,("Upgrades 2 % cheaper per level","Verbesserungen je Stufe 2 % billiger","Ulepszenia tańsze o 2 % na poziom")),
(3,2500,False,0,("One more experience per block per level","Je Stufe 1 Erfahrungspunkt mehr pro Block","+1 punkt doświadczenia za blok na poziom")),
(1,2000,False,0,("Unlocks the daily prize","Schaltet den Tagesbonus frei","Odblokowuje nagrodę dzienną")),
(8,3000,False,0,("Training experience +100 % every 4 levels","Trainingserfahrung +100 % alle 4 Stufen","Trening: doświadczenie +100 % co 4 poziomy")),
(1,2500,False,0,("1 block in 10 may pay double","10 % Chance auf doppelte Zahlung je Block","Szansa 10 % na podwójną wypłatę za blok")),
(10,400,True,0.05,("Idle and click gain +5 % per level","Alle Einnahmen +5 % je Stufe","Cały dochód +5 % na poziom")),
(10,4000,True,0.1,("Idle and click gain +10 % per level","Alle Einnahmen +10 % je Stufe","Cały dochód +10 % na poziom")),
(10,40000,True,0.15,("Idle and click gain +15 % per level","Alle Einnahmen +15 % je Stufe","Cały dochód +15 % na poziom")),
(10,400000,True,0.2,("Idle and click gain +20 % per level","Alle Einnahmen +20 % je Stufe","Cały dochód +20 % na poziom")),
(10,4000000,True,0.25,("Idle and click gain +25 % per level","Alle Einnahmen +25 % je Stufe","Cały dochód +25 % na poziom")),
(1,5000,False,0,("Absence pay may be 1.5 times (1 in 7)","Einkommen bei Abwesenheit: Chance 1 zu 7 auf das 1,5-Fache","Dochód pod nieobecność: szansa 1 na 7 na ×1,5")),
(25,60000000,True,0.5,("Idle and click gain +50 % per level","Alle Einnahmen +50 % je Stufe","Cały dochód +50 % na poziom")),
]
ups=[]
for i,(mx,cost,boost,amount,d) in enumerate(U):
    ups.append({"itemIndex":i,"maxItemLevel":mx,"upgradeCost":cost,"idleGainBoost":boost,"givedIdleGain":amount,"picture":f"upgrade_{i}","description":names(*d)})
with open(os.path.join(content, "upgrades.json"), "w", encoding="utf-8") as f:
    f.write(dump({"upgrades": ups}) + "\n")
