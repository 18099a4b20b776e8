package com.Corvellum.Grillvane;

/**
 * Drives the game's native library: the surface set-up, one frame per draw, touches in window
 * pixels (origin top-left), the back key and the activity's pause and resume. Every call comes
 * from the one rendering thread.
 */
public class GrillvaneRenderer {
    static {
        System.loadLibrary("grillvane");
    }

    /** The rendering surface was set up (first time, or recreated after it was lost). */
    public native void nativeInit(int width, int height);
    /** One frame of 1/60 s. */
    public native void nativeRender();
    public native void nativeTouchesBegin(int id, float x, float y);
    public native void nativeTouchesMove(int id, float x, float y);
    public native void nativeTouchesEnd(int id, float x, float y);
    /**
     * The screen's dots an inch across and down (DisplayMetrics.xdpi and ydpi), for the slop a
     * touch near a button is forgiven by; before or after the first nativeInit, and again when
     * the screen changes. Until told the game takes a 96 dpi screen.
     */
    public native void nativeSetDensity(float xdpi, float ydpi);
    public native void nativeKeyBack();
    public native void nativeOnPause();
    public native void nativeOnResume();
}
