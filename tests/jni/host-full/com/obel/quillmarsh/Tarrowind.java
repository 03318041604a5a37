package com.obel.quillmarsh;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;

/** A stand-in for the host activity: every static method the library may call, each noting its call. */
public class Tarrowind {
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    public static final AtomicInteger points = new AtomicInteger();
    public static final AtomicInteger callsOffMainThread = new AtomicInteger();
    public static volatile String language = "zh-TW";
    public static volatile Thread mainThread;

    static void note(String call) {
        calls.add(call);
        if (Thread.currentThread() != mainThread) callsOffMainThread.incrementAndGet();
    }

    public static void showOffer() { note("showOffer"); }
    public static void showADD() { note("showADD"); }
    public static void loadADD() { note("loadADD"); }
    public static void refalshPoint() { note("refalshPoint"); }
    public static int getPoint() { note("getPoint"); return points.get(); }
    public static String getCurrentLanguage() { note("getCurrentLanguage"); return language; }

    public static native void paysucces(int kind);
}
