/*
 * Gives the GL ES 2 renderer a pbuffer to draw into, with no window or display server. Opening
 * goes display, config, context, surface, make current, then renderer, and each step needs the
 * ones before it. The object records each handle as it is obtained, so its destructor can undo an
 * opening that stopped halfway. Drawing goes through the renderer, and the pixels come back by
 * reading the pbuffer. The driver can also be tried first in a child process, which reports its
 * name or a reason through a pipe.
 */
#include "backends/headless/EglOffscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace gv {
namespace {

// eglGetError reports on the latest EGL call of this thread and resets the code, so this must run
// straight after the failing call, before cleanup makes further ones. A failed allocation in
// eglCreateContext reads "eglCreateContext failed (EGL error 0x3003)".
std::string eglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

EGLDisplay surfacelessDisplay() {
    // Asked without a display, EGL lists its client extensions, or returns null where it has no
    // such list.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

std::unique_ptr<EglOffscreen> EglOffscreen::open(int width, int height, std::string& error) {
    std::unique_ptr<EglOffscreen> out(new EglOffscreen());
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        error = "EGL offers no surfaceless platform";
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = eglError("eglInitialize");
        return nullptr;
    }
    // Recorded only once initialised: with no display the destructor returns at once, and from
    // here on an early return releases whatever was made.
    out->display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // The call can succeed and still match nothing, hence the check of the count too.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) {
        error = "no EGL pbuffer configuration for GL ES 2";
        return nullptr;
    }
    out->config_ = config;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglError("eglBindAPI");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    out->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (out->context_ == EGL_NO_CONTEXT) {
        // The destructor tests the handles for null.
        out->context_ = nullptr;
        error = eglError("eglCreateContext");
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    out->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (out->surface_ == EGL_NO_SURFACE) {
        out->surface_ = nullptr;
        error = eglError("eglCreatePbufferSurface");
        return nullptr;
    }
    out->width_ = width;
    out->height_ = height;
    if (!out->makeCurrent()) {
        error = eglError("eglMakeCurrent");
        return nullptr;
    }
    // glGetString needs a current context, so this has to follow makeCurrent.
    out->glRenderer_ = Gles2Renderer::currentDriver();
    out->renderer_ = std::make_unique<Gles2Renderer>(width, height);
    // The renderer's constructor has already tried the build; this only reads the result.
    if (!out->renderer_->ready()) {
        error = "the GL ES 2 shader does not build on " + out->glRenderer_;
        return nullptr;
    }
    return out;
}

// Opens a 16 x 16 target in a forked child, so a driver that crashes or hangs takes only the child
// with it. Returns the driver's name, or an empty string with the reason in `error`.
std::string EglOffscreen::probeDriver(std::string& error) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("no pipe for the GL probe: ") + std::strerror(errno);
        return {};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        error = std::string("no process for the GL probe: ") + std::strerror(errno);
        ::close(ends[0]);
        ::close(ends[1]);
        return {};
    }
    if (child == 0) {
        ::close(ends[0]);
        std::string why;
        const std::unique_ptr<EglOffscreen> probe = open(16, 16, why);
        // '+' and the driver's name, or '-' and why there is none.
        const std::string answer = probe ? "+" + probe->glRenderer() : "-" + why;
        // A write may take only part of the answer, so the loop goes on from where it stopped.
        for (std::size_t at = 0; at < answer.size();) {
            const ssize_t wrote = ::write(ends[1], answer.data() + at, answer.size() - at);
            if (wrote <= 0) break;
            at += static_cast<std::size_t>(wrote);
        }
        ::_exit(0);  // no exit handlers: the driver's are this process's business no longer
    }
    ::close(ends[1]);
    std::string answer;
    char buffer[256];
    pollfd end{ends[0], POLLIN, 0};
    // Ends when the child's end closes (read gives 0) or a wait runs out. The parent must have
    // closed its own write end by now, or the end of the answer would never show. The limit holds
    // for each wait, not for the whole answer.
    while (::poll(&end, 1, kProbeMilliseconds) > 0) {
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    ::kill(child, SIGKILL);  // gone already, but for one that gave no answer in time
    ::waitpid(child, nullptr, 0);
    // A child that crashed before writing ends up here as well as one that ran out of time.
    if (answer.empty()) {
        error = "the GL probe gave no answer";
        return {};
    }
    if (answer[0] != '+') {
        error = answer.substr(1);
        return {};
    }
    return answer.substr(1);
}

EglOffscreen::~EglOffscreen() {
    if (!display_) return;
    // After contextLost the renderer holds no GL names, so its destructor makes no GL calls
    // without a current context.
    if (renderer_ && (!context_ || !surface_ || !makeCurrent())) renderer_->contextLost();  // nothing left to delete
    renderer_.reset();  // its textures go while their context is current
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised for the process: another offscreen target takes the same
    // one again, and the driver stays loaded (its leak-checker reports keep their names).
}

// Swaps the context under the same pbuffer and config. With `tellRenderer` false the renderer
// still holds the old context's names until its contextLost is called. On failure the object can
// still be destroyed.
bool EglOffscreen::replaceContext(std::string& error, bool tellRenderer) {
    if (tellRenderer) renderer_->contextLost();
    // A context that is still current would only be marked for deletion, so it is released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        context_ = nullptr;
        error = eglError("eglCreateContext");
        return false;
    }
    if (!makeCurrent()) {
        error = eglError("eglMakeCurrent");
        return false;
    }
    return true;
}

bool EglOffscreen::makeCurrent() {
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

// Sends the batched triangles and waits until GL has completed them. The context must already be
// current.
void EglOffscreen::finish() {
    renderer_->present();
    glFinish();
}

// Flushes the batch before reading, so draws not yet sent are in the picture. Rows are then
// reversed: at height 16, row 0 of the result is row 15 as GL read it.
Image EglOffscreen::capture() {
    makeCurrent();
    renderer_->present();
    Image out(width_, height_);
    Image upsideDown(width_, height_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.pixels.data());
    // GL's rows start at the bottom.
    for (int y = 0; y < height_; ++y)
        std::memcpy(out.row(y), upsideDown.row(height_ - 1 - y), static_cast<std::size_t>(width_) * 4);
    return out;
}

}  // namespace gv
