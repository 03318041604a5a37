package com.obel.quillmarsh;

import java.util.ArrayList;
import java.util.List;

/** Drives the game library's host bridge from a real VM. Usage: BridgeTest CASE STORE_DIR */
public final class BridgeTest {
    static void check(boolean ok, String what) {
        if (!ok) throw new AssertionError(what);
    }

    static void hostCalls() {
        NativeProbe.showOffer();
        NativeProbe.showADD();
        NativeProbe.loadADD();
        check(Tarrowind.calls.equals(List.of("showOffer", "showADD", "loadADD")), "void calls " + Tarrowind.calls);
        Tarrowind.calls.clear();
        Tarrowind.points.set(42);
        check(NativeProbe.getJifenPoint() == 42, "points");
        check(Tarrowind.calls.equals(List.of("refalshPoint", "getPoint")), "point calls " + Tarrowind.calls);
        Tarrowind.language = "zh-TW";
        check("zh-TW".equals(NativeProbe.currentLanguage()), "language");
        Tarrowind.language = null;
        check("".equals(NativeProbe.currentLanguage()), "a null language is the empty code");
    }

    // The host's call back from many threads: the conversion waits for the main thread and
    // every point becomes exactly one diamond.
    static void paymentsFromThreads() throws InterruptedException {
        Tarrowind.points.set(0);
        // Measured from what the store holds at the start, which need not be a fresh store.
        final int start = NativeProbe.diamonds();
        Thread early = new Thread(() -> {
            Tarrowind.points.incrementAndGet();
            Tarrowind.paysucces(1);
        });
        early.start();
        early.join();
        check(NativeProbe.diamonds() == start, "converted on the host's thread");
        NativeProbe.pumpMainThread();
        check(NativeProbe.diamonds() == start + 1, "the queued conversion ran");

        List<Thread> payers = new ArrayList<>();
        for (int t = 0; t < 8; ++t) {
            Thread payer = new Thread(() -> {
                for (int i = 0; i < 200; ++i) {
                    Tarrowind.points.incrementAndGet();
                    Tarrowind.paysucces(1);
                }
            });
            payers.add(payer);
            payer.start();
        }
        while (payers.stream().anyMatch(Thread::isAlive)) NativeProbe.pumpMainThread();
        for (Thread payer : payers) payer.join();
        NativeProbe.pumpMainThread();
        int total = Tarrowind.points.get();
        check(total == 1601, "host total " + total);
        check(NativeProbe.diamonds() == start + total,
              "diamonds " + NativeProbe.diamonds() + " from " + start + " for " + total + " points");
        check(NativeProbe.convertedPoints() == total, "converted total " + NativeProbe.convertedPoints());
        check(Tarrowind.callsOffMainThread.get() == 0, "host asked for points off the main thread");
    }

    // A host without showADD whose getPoint throws: both count as absent and leave nothing pending.
    static void partialHost() {
        NativeProbe.showADD();
        check(Tarrowind.calls.isEmpty(), "a missing method was called " + Tarrowind.calls);
        Tarrowind.points.set(7);
        check(NativeProbe.getJifenPoint() == 0, "a throwing getPoint gives 0");
        NativeProbe.loadADD();
        check(Tarrowind.calls.equals(List.of("refalshPoint", "getPoint", "loadADD")), "calls " + Tarrowind.calls);
        check("".equals(NativeProbe.currentLanguage()), "a null language is the empty code");
    }

    // Threads the library starts itself reach the host too: the class was found while loading.
    static void nativeThread() {
        Tarrowind.language = "zh-CN";
        check("zh-CN".equals(NativeProbe.languageFromNativeThread()), "language from a native thread");
        Tarrowind.points.set(12);
        check(NativeProbe.pointsFromNativeThread() == 12, "points from a native thread");
    }

    // Sounds found under a resource folder reach the host by their full names; a missing one
    // never does. The store folder doubles as the resources.
    static String soundsIn(String dir) throws java.io.IOException {
        java.nio.file.Path music = java.nio.file.Path.of(dir, "music");
        java.nio.file.Files.createDirectories(music);
        for (String name : List.of("theme.mp3", "coin.mp3"))
            java.nio.file.Files.write(music.resolve(name), new byte[] {1, 2, 3});
        NativeProbe.useResources(dir);
        return music.toString();
    }

    static void audio(String dir) throws java.io.IOException {
        String music = soundsIn(dir);
        NativeProbe.preloadMusic("music/theme.mp3");
        NativeProbe.playMusic("music/theme.mp3", true);
        check(NativeProbe.musicPlaying(), "music playing");
        NativeProbe.musicVolume(1.5f);
        int first = NativeProbe.playEffect("music/coin.mp3", false);
        int second = NativeProbe.playEffect("music/coin.mp3", true);
        check(first == 1 && second == 2, "effect ids from the host " + first + ", " + second);
        check(NativeProbe.playEffect("music/none.mp3", false) == 0, "a missing sound plays nothing");
        NativeProbe.stopEffect(second);
        NativeProbe.unloadEffect("music/none.mp3");
        NativeProbe.unloadEffect("music/coin.mp3");
        NativeProbe.stopMusic(false);
        check(!NativeProbe.musicPlaying(), "music stopped");
        NativeProbe.endAudio();
        List<String> want = List.of("audioPreloadMusic " + music + "/theme.mp3",
                                    "audioPlayMusic " + music + "/theme.mp3 true", "audioMusicPlaying",
                                    "audioMusicVolume 1.0", "audioPlayEffect " + music + "/coin.mp3 false",
                                    "audioPlayEffect " + music + "/coin.mp3 true", "audioStopEffect 2",
                                    "audioUnloadEffect " + music + "/coin.mp3", "audioStopMusic false",
                                    "audioMusicPlaying", "audioEnd");
        check(Tarrowind.calls.equals(want), "audio calls " + Tarrowind.calls);
    }

    // A host without the audio methods, whose audioPlayEffect throws: silence, and no call left pending.
    static void partialAudio(String dir) throws java.io.IOException {
        soundsIn(dir);
        NativeProbe.playMusic("music/theme.mp3", true);
        check(!NativeProbe.musicPlaying(), "a host without music plays none");
        check(NativeProbe.playEffect("music/coin.mp3", false) == 0, "a throwing play gives no id");
        NativeProbe.stopEffect(1);
        NativeProbe.endAudio();
        check(Tarrowind.calls.equals(List.of("audioPlayEffect")), "calls " + Tarrowind.calls);
        check("".equals(NativeProbe.currentLanguage()), "the bridge still answers after the audio's exception");
    }

    public static void main(String[] args) throws Exception {
        Tarrowind.mainThread = Thread.currentThread();
        System.loadLibrary("tarrowind_probe");
        check(NativeProbe.vmRegistered(), "the library did not register the VM when it loaded");
        NativeProbe.useStore(args[1]);
        switch (args[0]) {
        case "host-calls" -> hostCalls();
        case "payments-from-threads" -> paymentsFromThreads();
        case "partial-host" -> partialHost();
        case "native-thread" -> nativeThread();
        case "audio" -> audio(args[1]);
        case "partial-audio" -> partialAudio(args[1]);
        default -> throw new IllegalArgumentException("unknown case " + args[0]);
        }
        System.out.println("ok " + args[0]);
    }

    private BridgeTest() {}
}
