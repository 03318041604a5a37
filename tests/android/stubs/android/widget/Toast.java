package android.widget;

import android.content.Context;

/** Compile-only stand-in for the platform class of the same name. */
public class Toast {
    public static final int LENGTH_SHORT = 0;

    public static Toast makeText(Context context, CharSequence text, int duration) { return new Toast(); }
    public void show() {}
}
