// The game's progress records as the original build declared them, so that Mono's
// BinaryFormatter writes and reads them exactly as that build did. Built twice: as it is, and
// with EARLIER defined for a record of an earlier version (other member order, extra members of
// other types, two members it did not have yet).
using System;

[assembly: System.Reflection.AssemblyVersion("1.0.0.0")]

[Serializable]
public class GameMode
{
    public bool[] levelUnlocked;
    public int[] levelStars;
}

#if !EARLIER
[Serializable]
public class Prefs
{
    public bool gameAudio = true;
    public bool gameMusic = true;
    public int goldCoins;
    public int highScore;
    public int difficulty;
    public int analytic_GameRunCount;
    public int lastSelectedPlayerObj;
    public int lastSelectedMode;
    public int lastSelectedLevel;
    public bool fbLoggedIn;
    public bool firstRun = true;
    public bool tutorialShowed;
    public bool appRated;
    public bool mode2Unlocked;
    public bool isSteerControl;
    public GameMode[] gameMode;
    public bool[] playerObjectBought;
    public DateTime firstTimeOpenTime;
    public DateTime lastNotificationFireTime;
    public DateTime lastClaimedRewardTime;
    public int rewardDay;
}
#else
[Serializable]
public class OldSettings
{
    public int quality = 2;
    public string language = "en";
}

// No rewardDay and no lastClaimedRewardTime yet; members in another order; extras.
[Serializable]
public class Prefs
{
    public string playerName;
    public int goldCoins;
    public GameMode[] gameMode;
    public float volume;
    public bool gameMusic = true;
    public bool gameAudio = true;
    public double rating;
    public long totalPlayTicks;
    public int[] oldScores;
    public OldSettings settings;
    public object nothing;
    public int highScore;
    public int difficulty;
    public int analytic_GameRunCount;
    public int lastSelectedPlayerObj;
    public int lastSelectedMode;
    public int lastSelectedLevel;
    public bool fbLoggedIn;
    public bool firstRun = true;
    public bool tutorialShowed;
    public bool appRated;
    public bool mode2Unlocked;
    public bool isSteerControl;
    public bool[] playerObjectBought;
    public DateTime firstTimeOpenTime;
    public DateTime lastNotificationFireTime;
}
#endif
