// Fixture writer, reader and timer for the progress file, on Mono's BinaryFormatter.
//   mono Vornhallow.exe fixtures DIR     writes the fixture streams of this build into DIR
//   mono Vornhallow.exe print FILE       deserializes FILE and prints every field as JSON
//   mono Vornhallow.exe bench ITERATIONS times serialize and deserialize of the benchmark record
using System;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class Program
{
    static bool[] Bools(params bool[] v) { return v; }
    static int[] Ints(params int[] v) { return v; }

    static GameMode Mode(int levels, int open, int starSeed)
    {
        var m = new GameMode { levelUnlocked = new bool[levels], levelStars = new int[levels] };
        for (int i = 0; i < levels; i++)
        {
            m.levelUnlocked[i] = i < open;
            m.levelStars[i] = (i * 7 + starSeed) % 4;
        }
        return m;
    }

    static void Save(object o, string path)
    {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, o);
    }

#if !EARLIER
    static Prefs TwoModes()
    {
        return new Prefs
        {
            gameAudio = false, gameMusic = true, goldCoins = 987654, highScore = -12,
            difficulty = 3, analytic_GameRunCount = 41, lastSelectedPlayerObj = 5,
            lastSelectedMode = 1, lastSelectedLevel = 9, fbLoggedIn = true, firstRun = false,
            tutorialShowed = true, appRated = true, mode2Unlocked = true, isSteerControl = true,
            gameMode = new[] { Mode(15, 12, 1), Mode(12, 3, 2) },
            playerObjectBought = Bools(true, false, true, true, false, false, true),
            firstTimeOpenTime = new DateTime(2026, 3, 14, 15, 9, 26, 535, DateTimeKind.Local).AddTicks(8979),
            lastNotificationFireTime = new DateTime(2026, 3, 15, 15, 9, 26, 535, DateTimeKind.Local),
            lastClaimedRewardTime = new DateTime(2026, 12, 23, 1, 2, 3, DateTimeKind.Local),
            rewardDay = 6,
        };
    }

    static void Fixtures(string dir)
    {
        Save(TwoModes(), Path.Combine(dir, "two_modes.bin"));

        var kinds = TwoModes();
        kinds.firstTimeOpenTime = new DateTime(2025, 7, 1, 8, 30, 0, DateTimeKind.Local);
        kinds.lastNotificationFireTime = new DateTime(2025, 7, 1, 6, 30, 0, DateTimeKind.Utc);
        kinds.lastClaimedRewardTime = new DateTime(9999, 12, 31, 23, 59, 59, 999, DateTimeKind.Unspecified).AddTicks(9999);
        Save(kinds, Path.Combine(dir, "date_kinds.bin"));

        // A freshly constructed record: zero dates, no arrays at all.
        Save(new Prefs(), Path.Combine(dir, "zero_date.bin"));

        var noModes = TwoModes();
        noModes.gameMode = null;
        Save(noModes, Path.Combine(dir, "no_modes.bin"));

        var holes = TwoModes();
        holes.gameMode = new[] { Mode(15, 15, 3), null, null, null, Mode(2, 1, 0) };
        Save(holes, Path.Combine(dir, "null_modes.bin"));
    }
#else
    static void Fixtures(string dir)
    {
        var p = new Prefs
        {
            playerName = "Ada", goldCoins = 4321, volume = 0.75f, gameMusic = false, gameAudio = true,
            rating = 4.5, totalPlayTicks = 1234567890123L, oldScores = Ints(10, 20, 30),
            settings = new OldSettings(), nothing = null, highScore = 77, difficulty = 1,
            analytic_GameRunCount = 9, lastSelectedPlayerObj = 2, lastSelectedMode = 0,
            lastSelectedLevel = 7, fbLoggedIn = false, firstRun = false, tutorialShowed = false,
            appRated = false, mode2Unlocked = false, isSteerControl = false,
            gameMode = new[] { Mode(10, 8, 1), Mode(10, 1, 2) },
            playerObjectBought = Bools(true, true, false),
            firstTimeOpenTime = new DateTime(2024, 2, 29, 23, 59, 58, DateTimeKind.Local),
            lastNotificationFireTime = new DateTime(2024, 3, 1, 23, 59, 58, DateTimeKind.Local),
        };
        Save(p, Path.Combine(dir, "earlier_version.bin"));
    }
#endif

    static string Json(bool b) { return b ? "true" : "false"; }
    static string Json(int i) { return i.ToString(CultureInfo.InvariantCulture); }
    static string Json(DateTime d)
    {
        string kind = d.Kind == DateTimeKind.Local ? "local" : d.Kind == DateTimeKind.Utc ? "utc" : "unspecified";
        return "{\"ticks\": " + d.Ticks.ToString(CultureInfo.InvariantCulture) + ", \"kind\": \"" + kind + "\"}";
    }
    static string Json<T>(T[] a, Func<T, string> f)
    {
        if (a == null) return "null";
        var s = new StringBuilder("[");
        for (int i = 0; i < a.Length; i++) s.Append(i == 0 ? "" : ", ").Append(f(a[i]));
        return s.Append("]").ToString();
    }

    static void Print(string path)
    {
        Prefs p;
        using (var f = File.OpenRead(path)) p = (Prefs)new BinaryFormatter().Deserialize(f);
        var o = new StringBuilder("{\n");
        Action<string, string> field = (k, v) => o.Append("  \"").Append(k).Append("\": ").Append(v).Append(",\n");
        field("gameAudio", Json(p.gameAudio));
        field("gameMusic", Json(p.gameMusic));
        field("goldCoins", Json(p.goldCoins));
        field("highScore", Json(p.highScore));
        field("difficulty", Json(p.difficulty));
        field("analytic_GameRunCount", Json(p.analytic_GameRunCount));
        field("lastSelectedPlayerObj", Json(p.lastSelectedPlayerObj));
        field("lastSelectedMode", Json(p.lastSelectedMode));
        field("lastSelectedLevel", Json(p.lastSelectedLevel));
        field("fbLoggedIn", Json(p.fbLoggedIn));
        field("firstRun", Json(p.firstRun));
        field("tutorialShowed", Json(p.tutorialShowed));
        field("appRated", Json(p.appRated));
        field("mode2Unlocked", Json(p.mode2Unlocked));
        field("isSteerControl", Json(p.isSteerControl));
        field("gameMode", Json(p.gameMode, m => m == null ? "null"
            : "{\"levelUnlocked\": " + Json(m.levelUnlocked, Json) + ", \"levelStars\": " + Json(m.levelStars, Json) + "}"));
        field("playerObjectBought", Json(p.playerObjectBought, Json));
#if !EARLIER
        field("firstTimeOpenTime", Json(p.firstTimeOpenTime));
        field("lastNotificationFireTime", Json(p.lastNotificationFireTime));
        field("lastClaimedRewardTime", Json(p.lastClaimedRewardTime));
        o.Append("  \"rewardDay\": ").Append(Json(p.rewardDay)).Append("\n}\n");
#else
        o.Append("  \"firstTimeOpenTime\": ").Append(Json(p.firstTimeOpenTime)).Append("\n}\n");
#endif
        Console.Write(o.ToString());
    }

#if !EARLIER
    // The benchmark record: two modes of 40 levels and 10 vehicles.
    static void Bench(int iterations)
    {
        var p = TwoModes();
        p.gameMode = new[] { Mode(40, 25, 1), Mode(40, 5, 2) };
        p.playerObjectBought = Bools(true, true, false, true, false, false, true, false, false, false);
        var formatter = new BinaryFormatter();
        var buffer = new MemoryStream();
        for (int i = 0; i < iterations / 10 + 1; i++) { buffer.SetLength(0); formatter.Serialize(buffer, p); }
        var sw = Stopwatch.StartNew();
        for (int i = 0; i < iterations; i++) { buffer.SetLength(0); formatter.Serialize(buffer, p); }
        double encodeNs = sw.Elapsed.TotalMilliseconds * 1e6 / iterations;
        byte[] bytes = buffer.ToArray();
        for (int i = 0; i < iterations / 10 + 1; i++) formatter.Deserialize(new MemoryStream(bytes));
        sw.Restart();
        for (int i = 0; i < iterations; i++) formatter.Deserialize(new MemoryStream(bytes));
        double decodeNs = sw.Elapsed.TotalMilliseconds * 1e6 / iterations;
        Console.WriteLine("mono_encode_ns " + encodeNs.ToString("F0", CultureInfo.InvariantCulture));
        Console.WriteLine("mono_decode_ns " + decodeNs.ToString("F0", CultureInfo.InvariantCulture));
        Console.WriteLine("mono_bytes " + bytes.Length);
    }
#endif

    public static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "fixtures") { Fixtures(args[1]); return 0; }
        if (args.Length == 2 && args[0] == "print") { Print(args[1]); return 0; }
#if !EARLIER
        if (args.Length == 2 && args[0] == "bench") { Bench(int.Parse(args[1], CultureInfo.InvariantCulture)); return 0; }
#endif
        Console.Error.WriteLine("usage: Vornhallow.exe fixtures DIR | print FILE | bench ITERATIONS");
        return 2;
    }
}
