package android.util;

/** Compile-only stand-in for the platform class of the same name. */
public final class Log {
    public static int i(String tag, String msg) { return 0; }
    public static int w(String tag, String msg) { return 0; }
}
