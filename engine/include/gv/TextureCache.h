#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "gv/Texture.h"

namespace gv {

// Loads pictures by file name once and keeps them. Names are resolved by the Files service
// (override folder first, then the resource folder). It also knows every picture of the run
// alive, cached or not, for the renderers that drop what they uploaded.
class TextureCache {
public:
    static TextureCache& instance();
    // A picture without a scale-1 file is taken from the file of the nearest scale there is
    // where the folder may hold some scales' art only (Files::setSomeScalesOnly). A file that
    // is missing or not a readable
    // picture is said once in the log; in its place comes a stand-in of the size the resource
    // folder lists for it (PictureStandIn), or nullptr for a name it does not list.
    Texture* addImage(const std::string& fileName);
    Texture* textureForKey(const std::string& fileName) const;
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

private:
    friend class Texture;
    std::unordered_map<std::string, Texture*> textures_;  // retained
    std::vector<Texture*> live_;                          // not retained
};

}  // namespace gv
