package tabula.test;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Records every call that reaches a stand-in service class, as "class.method descriptor|arg|...",
 * and answers with the result the test chose for "class.method" (default false, 0 or "").
 * The class, method and descriptor are read from the caller's stack frame, so they are what the
 * JVM actually resolved, not what the stand-in claims.
 */
public final class Recorder {
    private static final StackWalker WALKER = StackWalker.getInstance(StackWalker.Option.RETAIN_CLASS_REFERENCE);
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> results = new HashMap<>();
    private static final List<WeakReference<Object>> tracked = new ArrayList<>();
    private static final int TRACKED_LIMIT = 64;
    private static String lastStringCodePoints = "";

    private Recorder() {}

    // ---- used by the stand-in classes ----

    public static void call(Object... args) { record(args); }

    public static boolean callBool(Object... args) { return Boolean.parseBoolean(record(args)); }

    public static int callInt(Object... args) {
        String r = record(args);
        return r.isEmpty() ? 0 : Integer.parseInt(r);
    }

    public static String callString(Object... args) {
        // A fresh object, so that only the native caller holds it once it is returned.
        String r = new String(record(args));
        track(r);
        return r;
    }

    // Frames: record, callX, the stand-in method.
    private static String record(Object[] args) {
        StackWalker.StackFrame f = WALKER.walk(s -> s.skip(2).findFirst()).orElseThrow();
        String key = f.getDeclaringClass().getName().replace('.', '/') + "." + f.getMethodName();
        StringBuilder line = new StringBuilder(key).append(f.getDescriptor());
        for (Object a : args) {
            line.append('|').append(a);
            if (a instanceof String) {
                lastStringCodePoints = codePointsOf((String) a);
                track(a);
            }
        }
        calls.add(line.toString());
        return results.getOrDefault(key, "");
    }

    private static void track(Object o) {
        if (tracked.size() >= TRACKED_LIMIT) tracked.remove(0);
        tracked.add(new WeakReference<>(o));
    }

    private static String codePointsOf(String s) {
        StringBuilder b = new StringBuilder();
        s.codePoints().forEach(cp -> b.append(b.length() == 0 ? "" : " ").append(Integer.toHexString(cp).toUpperCase()));
        return b.toString();
    }

    // ---- used by the native tests ----

    /** Every call recorded since the last take, one per line; clears the record. */
    public static String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static int count() { return calls.size(); }

    public static void setResult(String key, String value) { results.put(key, value); }

    /** Sets a string result from hex code points ("48 1F600"), so no non-ASCII text crosses to set it. */
    public static void setResultCodePoints(String key, String hexCodePoints) {
        StringBuilder b = new StringBuilder();
        for (String h : hexCodePoints.trim().split(" +")) b.appendCodePoint(Integer.parseInt(h, 16));
        results.put(key, b.toString());
    }

    /** Hex code points of the last string argument received. */
    public static String lastStringCodePoints() { return lastStringCodePoints; }

    public static void reset() {
        calls.clear();
        results.clear();
        tracked.clear();
        lastStringCodePoints = "";
    }

    /**
     * How many of the recent string arguments and results are still reachable after garbage
     * collection. Native code that kept a local reference keeps its string alive.
     */
    public static int liveTracked() {
        for (int i = 0; i < 5; ++i) {
            System.gc();
            if (tracked.stream().allMatch(r -> r.get() == null)) break;
        }
        int live = 0;
        for (WeakReference<Object> r : tracked) if (r.get() != null) ++live;
        return live;
    }

    public static int trackedCount() { return tracked.size(); }

    /** Live Java threads, native threads attached to the VM included. */
    public static int threadCount() { return Thread.getAllStackTraces().size(); }

    /** Throws, as a failing service method would. */
    public static int fail(String message) { throw new IllegalStateException(message); }

    /** Reports the banner's state through the native exports, as the service wrapper does. */
    public static void fireBanner(boolean loaded) {
        if (loaded) com.lumostudio.wrapper.VuzoduzaWrapper.onBannerAdsLoaded();
        else com.lumostudio.wrapper.VuzoduzaWrapper.onBannerAdsFailedToLoad();
    }

    /** The same from a Java thread of its own, joined before returning. */
    public static void fireBannerOnThread(boolean loaded) throws InterruptedException {
        Thread t = new Thread(() -> fireBanner(loaded), "banner-callback");
        t.start();
        t.join();
    }
}
