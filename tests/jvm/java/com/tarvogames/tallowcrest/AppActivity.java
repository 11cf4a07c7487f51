package com.tarvogames.tallowcrest;

import tabula.test.Recorder;

/** Stand-in for the activity's share action. */
public final class AppActivity {
    public static void share() { Recorder.call(); }
}
