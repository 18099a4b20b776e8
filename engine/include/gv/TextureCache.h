#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "gv/Texture.h"

namespace gv {

class SpriteFrame;

// Loads pictures by file name once and keeps them. Names are resolved by the Files service
// (override folder first, then the resource folder). It also knows every picture of the run
// alive, cached or not, for the renderers that drop what they uploaded.
class TextureCache {
public:
    static TextureCache& instance();
    // A picture without a scale-1 file is taken from the file of the nearest scale there is
    // where the folder may hold some scales' art only (Files::setSomeScalesOnly); there a
    // picture the folder lists but has no file of yet is one still coming
    // (Texture::createComing), drawn once a file of it is there. A file of the resource folder
    // of the length its list gives (PictureList::vouchesFor) takes the listed size unopened;
    // any other has its size from its header, which must be whole. A file that is missing or
    // not a readable picture is said once in the log; in its place comes a stand-in of the size
    // the resource folder lists for it (PictureStandIn), or nullptr for a name it does not list.
    Texture* addImage(const std::string& fileName);
    Texture* textureForKey(const std::string& fileName) const;
    // The whole picture of a file as a sprite frame, made once and shared (a frame never
    // changes); nullptr where addImage gives none.
    SpriteFrame* wholeFrame(const std::string& fileName);
    // Text rendered to a texture (labels); cached by the caller. `size` is the font's pixel
    // size in design units; the text is rasterised at `scale` times it, for the output's pixels,
    // and measures the same in design units.
    Texture* textTexture(const std::string& text, const std::string& fontName, float size, float scale = 1);
    void removeAllTextures();
    // After the rendering surface was lost: upload every texture again from kept pixels.
    void reloadAllTextures();
    // More of the art's files came: pictures drawn from another scale's file than the one asked
    // for look for their own at their next draw (Texture::lookAgainForArt).
    void artArrived();
    std::size_t size() const { return textures_.size(); }

    // A frame of the running scene `sceneSerial` is being drawn (Director::drawScene). Once
    // a new scene has been drawn whole, the pictures of the art it did not draw let go of
    // their pixels and uploads (Texture::letGoOfUndrawnSince): a screen no longer shown keeps
    // nothing, and its pictures come back at their next draw.
    void frameBegins(std::uint64_t sceneSerial);
    // Frames begun so far (what Texture::upload stamps a drawn picture with).
    std::uint64_t framesDrawn() const { return frames_; }

private:
    friend class Texture;
    std::uint64_t frames_ = 0;
    std::uint64_t scene_ = 0;       // the scene serial drawn last
    std::uint64_t sceneFrame_ = 0;  // the first frame of that scene
    bool letGoDue_ = false;         // that scene's first frame is drawn; the sweep comes next
    std::unordered_map<std::string, Texture*> textures_;  // retained
    std::unordered_map<std::string, SpriteFrame*> wholeFrames_;  // retained
    std::vector<Texture*> live_;                          // not retained
};

}  // namespace gv
