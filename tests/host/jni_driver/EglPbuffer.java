/** An EGL pbuffer context on this thread, standing in for the surface a phone's host makes. */
public class EglPbuffer {
    static {
        System.loadLibrary("gv_egl_pbuffer");
    }

    public static native boolean makeCurrent(int width, int height);
    public static native boolean replaceContext();
    /** RGBA, top row first. */
    public static native byte[] readPixels(int width, int height);
    public static native void release();
}
