// The test's stand-in for GLSurfaceView: an EGL pbuffer context (Mesa's surfaceless platform)
// made current on the calling thread before the game's nativeInit, and the pixels read back.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Shared by the entry points below: makeCurrent fills all four, replaceContext swaps only
// gContext, and release takes gDisplay as the sign that there is something to tear down.
EGLDisplay gDisplay = EGL_NO_DISPLAY;
EGLConfig gConfig = nullptr;
EGLContext gContext = EGL_NO_CONTEXT;
EGLSurface gSurface = EGL_NO_SURFACE;

// Returns false in every case, so a caller can report and leave in one statement. eglGetError
// gives the state of this thread's latest EGL call; where an extension is merely absent it can
// read 0x3000, EGL_SUCCESS.
bool fail(const char* what) {
    std::fprintf(stderr, "EglPbuffer: %s failed (EGL error 0x%04x)\n", what, static_cast<unsigned>(eglGetError()));
    return false;
}

// Needs gDisplay, gConfig and gSurface set already. The context shares with no other, so it starts
// without textures, buffers or programs.
bool newContext() {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    gContext = eglCreateContext(gDisplay, gConfig, EGL_NO_CONTEXT, attributes);
    if (gContext == EGL_NO_CONTEXT) return fail("eglCreateContext");
    if (!eglMakeCurrent(gDisplay, gSurface, gSurface, gContext)) return fail("eglMakeCurrent");
    return true;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_EglPbuffer_makeCurrent(JNIEnv*, jclass, jint width, jint height) {
    // Without a display this asks for the client extensions; an EGL that lacks such a query
    // returns null, hence the null check below.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless") || !getPlatformDisplay)
        return fail("finding the surfaceless platform");
    gDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (gDisplay == EGL_NO_DISPLAY || !eglInitialize(gDisplay, nullptr, nullptr)) return fail("eglInitialize");
    const EGLint config[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    // The call succeeds even when no configuration matches, so the count has to be checked too.
    if (!eglChooseConfig(gDisplay, config, &gConfig, 1, &count) || count < 1) return fail("eglChooseConfig");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI");
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    gSurface = eglCreatePbufferSurface(gDisplay, gConfig, size);
    if (gSurface == EGL_NO_SURFACE) return fail("eglCreatePbufferSurface");
    return newContext();
}

// As a phone does with a new surface: the old context and everything in it is gone.
JNIEXPORT jboolean JNICALL Java_EglPbuffer_replaceContext(JNIEnv*, jclass) {
    // A context that is still current would only be marked for deletion, so it is released first.
    // The pbuffer stays, and the new context draws at the same size.
    eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(gDisplay, gContext);
    return newContext();
}

// RGBA, top row first.
JNIEXPORT jbyteArray JNICALL Java_EglPbuffer_readPixels(JNIEnv* env, jclass, jint width, jint height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    jbyteArray out = env->NewByteArray(static_cast<jsize>(pixels.size()));
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // OpenGL hands over the bottom row first, so rows are copied in reverse: with height 480,
    // output row 0 comes from row 479.
    for (jint y = 0; y < height; ++y)
        env->SetByteArrayRegion(out, static_cast<jsize>(y * row), static_cast<jsize>(row),
                                reinterpret_cast<const jbyte*>(pixels.data() + (height - 1 - y) * row));
    return out;
}

JNIEXPORT void JNICALL Java_EglPbuffer_release(JNIEnv*, jclass) {
    // Makes a second release, or one before any display was obtained, do nothing.
    if (gDisplay == EGL_NO_DISPLAY) return;
    eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (gContext != EGL_NO_CONTEXT) eglDestroyContext(gDisplay, gContext);
    if (gSurface != EGL_NO_SURFACE) eglDestroySurface(gDisplay, gSurface);
    eglTerminate(gDisplay);
    gDisplay = EGL_NO_DISPLAY;
}

}  // extern "C"
