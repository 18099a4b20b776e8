#include "WebHost.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "ScriptError.h"
#include "backends/gles2/Gles2Renderer.h"
#include "backends/media/StbFontRasterizer.h"
#include "backends/web/BrowserImageDecoder.h"
#include "backends/web/WebAudio.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Engine.h"
#include "screens/RQOpeningView.h"
#include "screens/ScreenKit.h"
#include "app/BooksTransfer.h"
#include "data/BooksFile.h"

namespace web {

WebHost& WebHost::instance() {
    static WebHost host;
    return host;
}

bool WebHost::start(bool automation, bool storageKept, int width, int height) {
    automation_ = automation;
    storageKept_ = storageKept;
    GameSession::Setup setup;
    setup.resourceDir = kResourceDir;
    setup.someScalesOnly = true;  // the pictures of the scale the canvas draws at are fetched, not every scale's
    setup.writableDir = kBooksDir;
    auto decoder = std::make_unique<gv::BrowserImageDecoder>();
    decoder_ = decoder.get();
    setup.imageDecoder = std::move(decoder);
    setup.fontRasterizer = std::make_unique<gv::StbFontRasterizer>(kFontDir);
    game_ = std::make_unique<GameSession>(std::move(setup));
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.majorVersion = 1;
    attributes.enableExtensionsByDefault = false;  // the renderer needs none, and each costs a call at start
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        gv::log("Page: no WebGL context on the canvas; nothing can be drawn");
        return false;
    }
    renderer_ = std::make_unique<gv::Gles2Renderer>(width, height);
    if (!renderer_->ready()) {
        gv::log("Page: WebGL gives no working shader; nothing can be drawn");
        return false;
    }
    setCanvasSize(width, height);
    if (!storageKept_) gv::log("Page: this browser keeps no storage for the page; the books last until it closes");
    return true;
}

void WebHost::launchGame() {
    if (renderer_ && !automation_ && !steppedBack_ && !session_.launched()) session_.launch();
}

void WebHost::launch() {
    GameSession::Launch launch;
    launch.width = kDesignWidth;
    launch.height = kDesignHeight;
    launch.audio = std::make_unique<gv::WebAudio>();
    launch.hostCall = hostCall();
    game_->launch(std::move(launch));
}

double WebHost::frame(double nowMs) {
    if (steppedBack_) return 0;
    if (!session_.launched() || automation_) {
        if (needsWalk_ && session_.launched()) draw();
        lastMs_ = nowMs;
        return 0;
    }
    gv::Director& director = gv::Director::instance();
    const double step = director.getAnimationInterval();
    if (lastMs_ >= 0) pendingSeconds_ += (nowMs - lastMs_) / 1000.0;
    lastMs_ = nowMs;
    pendingSeconds_ = std::min(pendingSeconds_, step * kMaxCatchUpFrames);
    if (!director.isAnimating()) {
        pendingSeconds_ = 0;
        return 0;
    }
    const double started = emscripten_get_now();
    while (pendingSeconds_ >= step) {
        director.tick();
        pendingSeconds_ -= step;
        needsWalk_ = true;
    }
    if (needsWalk_) draw();
    return emscripten_get_now() - started;
}

void WebHost::draw() {
    needsWalk_ = false;
    tellScreen();
    gv::Director::instance().drawScene(next_);  // the scene's clear starts the list afresh
    tellBands(next_.bands());
    if (!canvasStale_ && next_ == shown_) return;  // a still screen costs its walk, no pixels
    std::swap(shown_, next_);
    // Each frame takes a share of the pictures the browser has decoded, the first too: the
    // page shows the canvas once it is whole.
    decoder_->frameBegins(true);
    shown_.replay(*renderer_);
    renderer_->present();
    canvasStale_ = false;
    ++framesDrawn_;
    // Pictures still coming from the decoder: the same list is drawn again until they are in.
    canvasWaiting_ = decoder_->waiting();
    if (canvasWaiting_) needsWalk_ = canvasStale_ = true;
}

bool WebHost::redraw() {
    if (session_.launched() && !session_.quitRequested()) draw();
    return canvasWaiting_;
}

void WebHost::resize(int width, int height) {
    // A resize may come before start has made the renderer.
    if (!renderer_) return;
    setCanvasSize(width, height);
    needsWalk_ = canvasStale_ = true;  // a canvas given a new size is blank
}

// Renderer, both draw lists and Director must agree on the size, so it is changed only here, apart
// from the detour in screenPng, which ends by calling this.
void WebHost::setCanvasSize(int width, int height) {
    canvasWidth_ = width;
    canvasHeight_ = height;
    renderer_->setTargetSize(width, height);
    const gv::Size size{static_cast<float>(width), static_cast<float>(height)};
    shown_.setTargetSize(size);
    next_.setTargetSize(size);
    gv::Director::instance().setOutputSize(size);
}

int WebHost::artScale() const { return gv::Director::instance().getArtScale(); }

void WebHost::artArrived(int scale, bool whole) {
    // Only a whole scale is marked as present, which is what checkScreenshot tests; a partial
    // arrival still refreshes the textures.
    if (scale >= 1 && scale <= gv::Director::kMaxArtScale && whole) artIn_[scale] = true;
    gv::TextureCache::instance().artArrived();
    needsWalk_ = canvasStale_ = true;  // the same draw list, other pixels
}

void WebHost::contextLost() {
    // Must be told before the next draw, which is forced because the canvas content went with the
    // context.
    if (renderer_) renderer_->contextLost();
    needsWalk_ = canvasStale_ = true;
}

void WebHost::touch(gv::TouchPhase phase, int id, float x, float y) {
    if (!session_.launched() || automation_ || steppedBack_) return;
    gv::Director::instance().touch(phase, id, {x, y});
}

void WebHost::back() {
    if (session_.launched() && !automation_ && !steppedBack_) gv::Director::instance().backKey();
}

bool WebHost::key(const std::string& name, bool shift, bool repeat) {
    if (!session_.launched() || automation_) return false;
    return gv::Director::instance().key(name, shift, repeat);
}

bool WebHost::pad(const std::string& button) {
    const std::optional<gv::PadButton> which = gv::InputBindings::padButton(button);
    if (!session_.launched() || automation_ || !which) return false;
    return gv::Director::instance().padButton(*which);
}

void WebHost::padStick(float x, float y) {
    if (session_.launched() && !automation_) gv::Director::instance().padStick(x, y);
}

void WebHost::lifecycle(bool background) {
    if (!session_.launched() || automation_ || steppedBack_) return;
    if (background) game_->enterBackground();
    else game_->enterForeground();
    lastMs_ = -1;
    needsWalk_ = true;
}

void WebHost::flushPreferences() {
    if (session_.launched() && !steppedBack_) gv::PreferenceStore::instance().flush();
}

void WebHost::stepBack() {
    if (steppedBack_) return;
    steppedBack_ = true;
    if (session_.launched() && !session_.quitRequested()) game_->end();
}

std::string WebHost::command(const std::string& text) {
    answer_.clear();
    if (steppedBack_) return kPlayingElsewhere;
    try {
        session_.run(text);
    } catch (const ScriptError& error) {
        return "line " + std::to_string(error.line()) + ": " + error.what();
    }
    if (session_.launched() && !session_.quitRequested()) draw();
    return {};
}

void WebHost::enterBackground() { game_->enterBackground(); }
void WebHost::enterForeground() { game_->enterForeground(); }

// Drawn from that scale's art, as the runner draws it: the page fetches only the art of the
// scale it draws at unless asked for another's.
void WebHost::checkScreenshot(const Command& command) {
    if (!artIn_[command.scale])
        throw ScriptError(command.line, "the art of scale " + std::to_string(command.scale) +
                                            " is not on the page (grillvane.fetchArt(" +
                                            std::to_string(command.scale) + ") brings it)");
}

// As the runner: a game never launched has nothing to write.
void WebHost::quit() {
    if (session_.launched()) game_->end();
}

namespace {

// Handed the picture's bytes; page.js shares or downloads it while the tap's gesture lasts.
EM_JS(void, page_share_png, (const unsigned char* bytes, int size), {
    Module.gvShare(HEAPU8.slice(bytes, bytes + size));
});

// The game says the player leaves (its back key on the opening view): where that back came
// from the browser's back, page.js goes back past the page's own history entry.
EM_JS(void, page_leaving, (), { Module.gvLeaving(); });

// The books as a file, downloaded by page.js as `name`.
EM_JS(void, page_books_export, (const unsigned char* bytes, int size, const char* name), {
    Module.gvBooksExport(HEAPU8.slice(bytes, bytes + size), UTF8ToString(name));
});

// The browser's file chooser for a books file, opened while the tap's gesture lasts.
EM_JS(void, page_books_choose, (), { Module.gvBooksChoose(); });

// The screen on show, for what page.js lays over it.
EM_JS(void, page_screen, (int screen), { Module.gvScreen(screen); });

// The bands' colours: each stop's red, green and blue bytes, the left band's stops first (from
// the top down), then the right's, the top's and the bottom's (from the left).
EM_JS(void, page_bands, (const unsigned char* rgb, int left, int right, int top, int bottom), {
    Module.gvBands(HEAPU8.slice(rgb, rgb + 3 * (left + right + top + bottom)), [left, right, top, bottom]);
});

// Appends, so a picture handed over in several pieces still joins up in order.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* first = static_cast<const unsigned char*>(data);
    out->insert(out->end(), first, first + size);
}

}  // namespace

// "Share" is answered; the player leaving is told to page.js, and stays unanswered as every
// other status code.
gv::HostBridge::StaticIntCall WebHost::hostCall() {
    return [this](const std::string&, const std::string& method, const std::string&, int code) {
        if (method != "callBackPlayerStatus") return false;
        if (code == kLeavingStatus) {
            if (!automation_) page_leaving();
            return false;
        }
        if (code == ScreenKit::kExportStatus || code == ScreenKit::kImportStatus) {
            if (code == ScreenKit::kExportStatus) exportBooks();
            else chooseBooks();
            return true;
        }
        if (code != kShareStatus) return false;
        share();
        return true;
    };
}

WebHost::Screen WebHost::screenOnShow() {
    gv::Scene* scene = gv::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return Screen::Other;
    gv::Node* first = scene->getChildren().front();
    if (auto* opening = dynamic_cast<RQOpeningView*>(first)) {
        return opening->snapshot().sheetShown && !opening->getLedgerChart() ? Screen::OpeningWithSheet
                                                                            : Screen::Opening;
    }
    return dynamic_cast<RQGameViewLayer*>(first) ? Screen::Shift : Screen::Other;
}

void WebHost::tellScreen() {
    const Screen now = screenOnShow();
    if (now == toldScreen_) return;
    toldScreen_ = now;
    page_screen(static_cast<int>(now));
}

void WebHost::tellBands(const gv::EdgeColours& bands) {
    if (bands == toldBands_) return;
    toldBands_ = bands;
    std::vector<unsigned char> rgb;
    for (const auto& stops : bands.stops)
        for (const gv::Color3B& c : stops) rgb.insert(rgb.end(), {c.r, c.g, c.b});
    using E = gv::EdgeColours;
    const auto count = [&](E::Edge edge) { return static_cast<int>(bands.stops[edge].size()); };
    page_bands(rgb.data(), count(E::kLeft), count(E::kRight), count(E::kTop), count(E::kBottom));
}

void WebHost::share() {
    if (automation_) return;  // scripts compare dumps and pictures; nothing leaves the page
    const std::vector<unsigned char> png = screenPng(1, false);
    if (png.empty()) {
        gv::log("Share: the screen was not saved: the picture could not be drawn");
        return;
    }
    // The script side copies the bytes with slice, so the vector may be freed on return.
    page_share_png(png.data(), static_cast<int>(png.size()));
}

void WebHost::exportBooks() {
    if (automation_) return;  // as Share: nothing leaves the page in automation (`export FILE` does)
    const BooksTransfer::Export file = BooksTransfer::exportBooks();
    if (!file.refusal.empty()) {
        BooksTransfer::sayExported(file, "");
        return;
    }
    const std::string name = BooksFile::fileName(static_cast<long long>(gv::Clock::instance().now()));
    page_books_export(file.bytes.data(), static_cast<int>(file.bytes.size()), name.c_str());
    BooksTransfer::sayExported(file, name + " (downloaded)");
}

void WebHost::chooseBooks() {
    if (!automation_) page_books_choose();
}

void WebHost::offerBooks(const std::string& path, const std::string& name) {
    if (steppedBack_ || !session_.launched()) return;
    std::vector<unsigned char> bytes;
    std::string refusal;
    if (BooksTransfer::readFile(path, bytes, refusal)) BooksTransfer::offer(bytes, name);
    else BooksTransfer::sayNotFound(refusal);
    std::remove(path.c_str());
    needsWalk_ = true;
}

std::vector<unsigned char> WebHost::screenPng(int scale, bool artOfScale) {
    const int width = kDesignWidth * scale, height = kDesignHeight * scale;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    drawOffscreen(scale, artOfScale, &pixels);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the page is opaque

    std::vector<unsigned char> png;
    stbi_flip_vertically_on_write(1);  // GL's rows start at the bottom
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, pixels.data(), width * 4)) png.clear();
    return png;
}

void WebHost::drawOffscreen(int scale, bool artOfScale, std::vector<unsigned char>* pixels) {
    const int width = kDesignWidth * scale, height = kDesignHeight * scale;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gv::Director& director = gv::Director::instance();
    renderer_->setTargetSize(width, height);
    if (artOfScale) director.setOutputSize({static_cast<float>(width), static_cast<float>(height)});
    decoder_->frameBegins(false);  // a picture asked for has no later frame to come in
    director.drawScene(*renderer_);
    renderer_->present();
    if (pixels) glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    setCanvasSize(canvasWidth_, canvasHeight_);
    needsWalk_ = canvasStale_ = true;
}

bool WebHost::screenshotAgain() {
    if (!waitingShot_) return false;
    const Command command = *waitingShot_;
    waitingShot_.reset();
    try {
        screenshot(command);
    } catch (const ScriptError& error) {
        gv::log("Page: the screenshot %s was not written again: %s", command.path.c_str(), error.what());
    }
    return waitingShot_.has_value();
}

void WebHost::screenshot(const Command& command) {
    const std::vector<unsigned char> png = screenPng(command.scale, true);
    if (decoder_->waiting()) waitingShot_ = command;
    const std::string temp = command.path + ".tmp";
    errno = 0;
    std::FILE* file = png.empty() ? nullptr : std::fopen(temp.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file && std::fclose(file) != 0) written = false;
    if (!written || std::rename(temp.c_str(), command.path.c_str()) != 0) {
        const int err = errno;
        std::remove(temp.c_str());
        throw ScriptError(command.line, "cannot write " + command.path + ": " + std::strerror(err));
    }
}

}  // namespace web
