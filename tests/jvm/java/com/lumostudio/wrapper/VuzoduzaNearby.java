package com.lumostudio.wrapper;

import tabula.test.Recorder;

/**
 * Stand-in for the local-network service: records every static call and answers with the
 * result the test chose; the emit methods make Java call the nine native callbacks, on the
 * calling thread or on a Java thread of their own.
 */
public final class VuzoduzaNearby {
    public static void connectGoogleApiClient() { Recorder.call(); }
    public static void disconnectGoogleApiClient() { Recorder.call(); }
    public static boolean isConnectedToWifi() { return Recorder.callBool(); }
    public static void resetWifiState() { Recorder.call(); }
    public static int getDiscoverTimeout() { return Recorder.callInt(); }
    public static void setDiscoverTimeout(int timeout) { Recorder.call(timeout); }
    public static void resetServerState() { Recorder.call(); }
    public static void createRoom(String name) { Recorder.call(name); }
    public static boolean isServer() { return Recorder.callBool(); }
    public static boolean isRoomStarted() { return Recorder.callBool(); }
    public static void setRoomStarted(boolean started) { Recorder.call(started); }
    public static void startRoomDiscovery() { Recorder.call(); }
    public static boolean isDiscoveringRoom() { return Recorder.callBool(); }
    public static void stopRoomDiscovery() { Recorder.call(); }
    public static int getRoomCount() { return Recorder.callInt(); }
    public static String getRoomIdByIndex(int index) { return Recorder.callString(index); }
    public static String getRoomNameByIndex(int index) { return Recorder.callString(index); }
    public static void resetClientState() { Recorder.call(); }
    public static void joinRoom(String id, String name) { Recorder.call(id, name); }
    public static boolean isConnectedToRoom() { return Recorder.callBool(); }
    public static void sendMessage(String message) { Recorder.call(message); }
    public static void sendMessageWithTarget(String message, String target) { Recorder.call(message, target); }
    public static void relayMessage(String message, String origin) { Recorder.call(message, origin); }

    public static native void onServiceStarted();
    public static native void onServiceFailed(int code);
    public static native void onStartRoomResult(boolean ok);
    public static native void onStartDiscoveryResult(boolean ok);
    public static native void onConnectingResult(boolean ok);
    public static native void onAcceptingClient(String endpointId, String endpointName);
    public static native void onMessageReceived(String sender, String text);
    public static native void onDisconnected(int seat);
    public static native void nativeLog(String line);

    /**
     * Calls one callback by name with the arguments it takes (ints and booleans from their text),
     * as the service would.
     */
    public static void emit(String callback, String a, String b) {
        switch (callback) {
            case "onServiceStarted": onServiceStarted(); break;
            case "onServiceFailed": onServiceFailed(Integer.parseInt(a)); break;
            case "onStartRoomResult": onStartRoomResult(Boolean.parseBoolean(a)); break;
            case "onStartDiscoveryResult": onStartDiscoveryResult(Boolean.parseBoolean(a)); break;
            case "onConnectingResult": onConnectingResult(Boolean.parseBoolean(a)); break;
            case "onAcceptingClient": onAcceptingClient(a, b); break;
            case "onMessageReceived": onMessageReceived(a, b); break;
            case "onDisconnected": onDisconnected(Integer.parseInt(a)); break;
            case "nativeLog": nativeLog(a); break;
            default: throw new IllegalArgumentException(callback);
        }
    }

    /** Sends count texts "777#k;" from a Java thread of its own, joined before returning. */
    public static void emitMessagesOnThread(String sender, int count) throws InterruptedException {
        Thread t = new Thread(() -> {
            for (int k = 0; k < count; ++k) onMessageReceived(sender, "777#" + k + ";");
        }, "nearby-callback");
        t.start();
        t.join();
    }
}
