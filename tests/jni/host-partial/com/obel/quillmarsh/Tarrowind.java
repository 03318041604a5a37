package com.obel.quillmarsh;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;

/** A host that lacks showADD and most of the audio, whose getPoint and audioPlayEffect throw and whose language is null. */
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
    public static void loadADD() { note("loadADD"); }
    public static void refalshPoint() { note("refalshPoint"); }
    public static int getPoint() { note("getPoint"); throw new IllegalStateException("offer wall not ready"); }
    public static String getCurrentLanguage() { note("getCurrentLanguage"); return null; }

    public static int audioPlayEffect(String name, boolean loop) { note("audioPlayEffect"); throw new IllegalStateException("no sound pool"); }

    public static native void paysucces(int kind);
}
