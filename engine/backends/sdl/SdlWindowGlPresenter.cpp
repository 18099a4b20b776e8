/*
 * Lets the game be drawn at its design size into a texture, then stretches that texture onto the
 * game's rectangle in the window. Each frame calls bindGamePicture(), draws the game and then
 * calls drawToWindow(), which leaves the window's framebuffer bound. All of it, destructor
 * included, needs the same GL context current.
 */
#include "backends/sdl/SdlWindowGlPresenter.h"

#include <GLES2/gl2.h>

#include "backends/gles2/GlProgram.h"
#include "gv/Log.h"

namespace gv {
namespace {

// The whole viewport, with the picture's texels: the picture was drawn the right way up.
const char* const kVertexShader = R"(
attribute vec2 pos;
varying vec2 uv;
void main() {
    uv = pos * 0.5 + 0.5;
    gl_Position = vec4(pos, 0.0, 1.0);
}
)";
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 uv;
void main() { gl_FragColor = texture2D(picture, uv); }
)";

}  // namespace

SdlWindowGlPresenter::SdlWindowGlPresenter(int designWidth, int designHeight)
    : width_(designWidth), height_(designHeight) {
    glGenTextures(1, &picture_);
    glBindTexture(GL_TEXTURE_2D, picture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL ES 2 samples textures whose sides are not powers of two only with clamped edges and no
    // mipmaps, and a design size is rarely a power of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Back to the window's framebuffer before the check, so even a failed setup does not leave
    // later drawing aimed at the texture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        log("Window: no framebuffer for the game's picture");
        return;
    }

    program_ = GlProgram::build(kVertexShader, kFragmentShader, "Window: the picture");
    if (!program_) return;
    posAttr_ = glGetAttribLocation(program_, "pos");
    // In triangle strip order: bottom left, bottom right, top left, top right, together covering
    // the viewport.
    static const GLfloat corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Reached only with a complete framebuffer and a built program; the early returns above leave
    // ok_ alone.
    ok_ = posAttr_ >= 0;
}

// Setup may have stopped halfway, so only what was created is deleted.
SdlWindowGlPresenter::~SdlWindowGlPresenter() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (picture_) glDeleteTextures(1, &picture_);
}

void SdlWindowGlPresenter::bindGamePicture() { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void SdlWindowGlPresenter::drawToWindow(const SdlWindowLetterbox& box, int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // glClear ignores the viewport but obeys the scissor, so a scissor left on by the game's
    // drawing would keep part of the bands from turning black.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto& g = box.game();
    // GL counts rows from the bottom.
    glViewport(g.x, windowHeight - g.y - g.h, g.w, g.h);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_);
    // A whole multiple (or the design size) keeps every texel a sharp square; anything else
    // is smoothed rather than given uneven rows and columns.
    const GLint filter = (g.w % width_ == 0 && g.h % height_ == 0) ? GL_NEAREST : GL_LINEAR;
    // A 480x320 picture is sharp at 960x640 and smoothed at 720x480. Set each frame, as the window
    // can change between the two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glUniform1i(glGetUniformLocation(program_, "picture"), 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(static_cast<GLuint>(posAttr_));
    // With a buffer bound, the null pointer means offset 0 in it, not client memory.
    glVertexAttribPointer(static_cast<GLuint>(posAttr_), 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The array and buffer are released again, but the program, viewport, texture and disabled
    // blending stay as set here, so the next drawing has to set its own.
    glDisableVertexAttribArray(static_cast<GLuint>(posAttr_));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace gv
