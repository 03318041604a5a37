package android.view;

/** Compile-only stand-in for the platform class of the same name. */
public final class MotionEvent {
    public static final int ACTION_DOWN = 0, ACTION_UP = 1, ACTION_MOVE = 2, ACTION_CANCEL = 3,
            ACTION_POINTER_DOWN = 5, ACTION_POINTER_UP = 6;

    public int getActionMasked() { return 0; }
    public int getActionIndex() { return 0; }
    public int getPointerCount() { return 0; }
    public int getPointerId(int pointerIndex) { return 0; }
    public float getX(int pointerIndex) { return 0; }
    public float getY(int pointerIndex) { return 0; }
}
