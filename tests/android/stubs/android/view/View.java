package android.view;

import android.content.Context;

/** Compile-only stand-in for the platform class of the same name. */
public class View {
    public View(Context context) {}
    public boolean onTouchEvent(MotionEvent event) { return false; }
    public boolean onKeyDown(int keyCode, KeyEvent event) { return false; }
    public void setFocusableInTouchMode(boolean focusable) {}
    public final boolean requestFocus() { return true; }
}
