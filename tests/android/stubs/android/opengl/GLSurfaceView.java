package android.opengl;

import android.content.Context;
import android.view.View;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/** Compile-only stand-in for the platform class of the same name. */
public class GLSurfaceView extends View {
    public GLSurfaceView(Context context) { super(context); }
    public void setEGLContextClientVersion(int version) {}
    public void setPreserveEGLContextOnPause(boolean preserve) {}
    public void setRenderer(Renderer renderer) {}
    public void queueEvent(Runnable r) {}
    public void onPause() {}
    public void onResume() {}

    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);
        void onSurfaceChanged(GL10 gl, int width, int height);
        void onDrawFrame(GL10 gl);
    }
}
