// The .NET side of the check of the cloud saved game's format: the game's cloud record as a .NET class,
// read and written by the .NET binary formatter. Compiled into an assembly named Stickguard, the library
// the game's bytes name, so that the formatter finds the class.
//
//   mono Stickguard.exe dump IN       reads IN and prints every member, one "name=value" a line
//   mono Stickguard.exe copy IN OUT   reads IN and writes the same object to OUT
//
// Values are printed exactly: floats and doubles as their bits in hex, texts as their UTF-8 bytes in hex.
using System;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class SaveData {
    public string language;
    public float sfxVolume = 1f;
    public int actualStickmen = 0;
    public int actualThrowItem = 0;
    public int actualShield = 0;
    public int actualCharWeapon = 0;
    public int actualHelmet = 0;
    public int guiActivated = 0;
    public int playerAbuse = 0;
    public long savedCheatTime = 0;
    public long lastTime = 0;
    public int maxDay = 1;
    public int actualExperience = 0;
    public int experienceForNextLevel = 0;
    public int playerLevel = 0;
    public int dailyRewardDay = 0;
    public int skillPoints = 0;
    public long leftTrainingTime = 0;
    public int trainingIndexInProgress = 0;
    public int actualSpecializationChose = 0;
    public int actualEnemy = 0;
    public int showedInformations = 0;
    public bool trainingInProgress = false;
    public int[] throwItemUnlock = new int[17];
    public int[] stikcmanUnlock = new int[7];
    public int[] shieldUnlock = new int[8];
    public int[] charHelmetUnlock = new int[8];
    public int[] charWeaponUnlock = new int[8];
    public int[] otherUpgradesUnlock = new int[15];
    public int[] trainingDone = new int[4];
    public int[] chosedClass = new int[2];
    public int[] actualItemLevel = new int[6];
    public float musicVolume = 0f;
    public float idleGainBoost = 0f;
    public float clickGainBoost = 0f;
    public float shieldGivedBlock = 0f;
    public float charWeaponGivedCrict = 0f;
    public float helmetLowerEnemyCrit = 0f;
    public float priceMultipler = 0f;
    public double playerCash = 0.0;
    public double weaponGivedIdleGain = 0.0;
    public double weaponGivedClickGain = 0.0;
    public double stickmanGivedIdleGain = 0.0;
    public double stickmanGivedClickGain = 0.0;
    public double shieldGivedDefense = 0.0;
    public double charWeaponGivedAttack = 0.0;
    public double helmetGivedDefense = 0.0;
    public double basicAttack = 0.0;
    public double basicDefense = 0.0;
    public float basicCritic = 0f;
    public float basicBlock = 0f;
    public double idleGain = 0.0;
    public double clickGain = 0.0;
    public double actualAttack = 0.0;
    public double actualDefense = 0.0;
    public double actualCritic = 0.0;
    public double actualBlock = 0.0;
    public bool lowerSettings = false;
    public bool menuFade = true;
    public bool particlesEnabled = true;
    public bool rateGame = false;
}

public static class SaveDataCheck {
    public static int Main(string[] args) {
        var formatter = new BinaryFormatter();
        SaveData data;
        using (var input = File.OpenRead(args[1])) data = (SaveData)formatter.Deserialize(input);
        if (args[0] == "dump") {
            Console.Out.Write(Dump(data));
            return 0;
        }
        if (args[0] == "copy") {
            using (var output = File.Create(args[2])) formatter.Serialize(output, data);
            return 0;
        }
        return 2;
    }

    static string Dump(SaveData data) {
        var text = new StringBuilder();
        foreach (FieldInfo field in typeof(SaveData).GetFields())
            text.Append(field.Name).Append('=').Append(Value(field.GetValue(data))).Append('\n');
        return text.ToString();
    }

    static string Value(object value) {
        if (value == null) return "null";
        if (value is string) return Hex(Encoding.UTF8.GetBytes((string)value));
        if (value is float) return BitConverter.ToInt32(BitConverter.GetBytes((float)value), 0).ToString("x8");
        if (value is double) return BitConverter.DoubleToInt64Bits((double)value).ToString("x16");
        if (value is bool) return (bool)value ? "true" : "false";
        if (value is int[]) return string.Join(",", Array.ConvertAll((int[])value, v => v.ToString(CultureInfo.InvariantCulture)));
        return Convert.ToString(value, CultureInfo.InvariantCulture);
    }

    static string Hex(byte[] bytes) {
        var text = new StringBuilder();
        foreach (byte b in bytes) text.Append(b.ToString("x2"));
        return text.ToString();
    }
}
