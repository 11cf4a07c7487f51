package com.lumostudio.wrapper;

import tabula.test.Recorder;

/** Stand-in for Play Games. */
public final class VuzoduzaPlayGames {
    public static boolean getSignedInGPGS() { return Recorder.callBool(); }
    public static void getLeaderboardGPGS() { Recorder.call(); }
    public static void submitScoreGPGS(int score, String leaderboardId) { Recorder.call(score, leaderboardId); }
    public static String getPlayerNameGPGS() { return Recorder.callString(); }
    public static boolean isScoreLoaded(String leaderboardId) { return Recorder.callBool(leaderboardId); }
    public static int getScore(String leaderboardId) { return Recorder.callInt(leaderboardId); }
}
