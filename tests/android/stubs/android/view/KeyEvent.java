package android.view;

/** Compile-only stand-in for the platform class of the same name. */
public class KeyEvent {
    public static final int KEYCODE_BACK = 4;
}
