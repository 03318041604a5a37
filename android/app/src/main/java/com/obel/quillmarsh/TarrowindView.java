package com.obel.quillmarsh;

import android.content.Context;
import android.content.res.AssetManager;
import android.opengl.GLSurfaceView;
import android.util.Log;
import android.view.KeyEvent;
import android.view.MotionEvent;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The GL ES 2 surface the library draws on. Its renderer's thread is the library's main
 * thread: every call into the library, touches and keys included, runs there.
 */
final class TarrowindView extends GLSurfaceView {
    private static final String TAG = "Tarrowind";
    // Pointer phases in the library's order.
    private static final int BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3;

    TarrowindView(Context context, AssetManager assets, String filesDir) {
        super(context);
        setEGLContextClientVersion(2);
        // Keeping the context over a pause saves reloading every texture, where the phone allows it.
        setPreserveEGLContextOnPause(true);
        setRenderer(new Renderer() {
            @Override
            public void onSurfaceCreated(GL10 unused, EGLConfig config) {
                Tarrowind.nativeSurfaceCreated(assets, filesDir);
            }

            @Override
            public void onSurfaceChanged(GL10 unused, int width, int height) {
                Tarrowind.nativeSurfaceChanged(width, height);
            }

            @Override
            public void onDrawFrame(GL10 unused) {
                Tarrowind.nativeFrame();
            }
        });
        setFocusableInTouchMode(true);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = event.getActionMasked();
        final int phase;
        int first = 0, count = event.getPointerCount();
        switch (action) {
        case MotionEvent.ACTION_DOWN:
        case MotionEvent.ACTION_POINTER_DOWN:
            phase = BEGAN;
            first = event.getActionIndex();
            count = 1;
            break;
        case MotionEvent.ACTION_UP:
        case MotionEvent.ACTION_POINTER_UP:
            phase = ENDED;
            first = event.getActionIndex();
            count = 1;
            break;
        case MotionEvent.ACTION_MOVE:
            phase = MOVED;
            break;
        case MotionEvent.ACTION_CANCEL:
            phase = CANCELLED;
            break;
        default:
            return false;
        }
        final int[] ids = new int[count];
        final float[] xs = new float[count];
        final float[] ys = new float[count];
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(first + i);
            xs[i] = event.getX(first + i);
            ys[i] = event.getY(first + i);
        }
        queueEvent(() -> Tarrowind.nativeTouches(phase, ids, xs, ys));
        return true;
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return super.onKeyDown(keyCode, event);
        queueEvent(Tarrowind::nativeBackKey);
        return true;
    }

    /** Tells the game it goes to the background, then stops the frames. */
    void pauseGame() {
        runAndWait(Tarrowind::nativePause);
        onPause();
    }

    /** Starts the frames again, then tells the game it is back. */
    void resumeGame() {
        onResume();
        queueEvent(Tarrowind::nativeResume);
    }

    // The game must hear of the pause before its thread stops; a bounded wait keeps the
    // activity responsive if the GL thread is gone.
    private void runAndWait(Runnable call) {
        CountDownLatch done = new CountDownLatch(1);
        queueEvent(() -> {
            call.run();
            done.countDown();
        });
        try {
            if (!done.await(2, TimeUnit.SECONDS)) Log.w(TAG, "the game did not answer the pause in time");
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
