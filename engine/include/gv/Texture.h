#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gv/Image.h"
#include "gv/Ref.h"
#include "gv/Size.h"

namespace gv {

// A picture the core keeps in memory, measured in design units whatever pixels it holds. A
// picture file is decoded when it is first drawn, not when it is loaded: a headless shift
// loads ~175 pictures and draws none of them unless a screenshot is asked for. A picture of
// the art is drawn from the art scale the Director asks for (Director::getArtScale): when that
// changes, the picture lets go of its pixels and uploads and decodes the other scale's file at
// its next draw. A picture of the art lets go of its pixels once a renderer has uploaded them
// (only the upload holds them then): a renderer that needs them again (one that lost its
// context, a new Android surface or a lost WebGL context, or another renderer) has them
// decoded again from the file. Made pictures (text, stand-ins) have no file and keep theirs.
// A picture of the art not drawn since the running scene changed lets go of its pixels and
// uploads too (TextureCache::frameBegins), and is decoded again at its next draw.
class Texture : public Ref {
public:
    ~Texture() override;
    // Autoreleased; `file` is the name the picture was loaded by (empty for made pictures).
    // `pixelScale` is pixels a design unit (text rasterised for a finer output): the size is
    // the image's divided by it.
    static Texture* createWithImage(Image image, const std::string& file = {}, float pixelScale = 1);
    // A picture of the art: `path` is the file whose header gave its size (design units), made
    // at `pathScale` (its scale-1 file, or where the folder has none, another scale's); the
    // file of the scale asked for is found at its first draw at that scale
    // (Files::fullPathForPicture), `path` stretched where there is none.
    static Texture* createDeferred(std::string path, const std::string& file, int width, int height,
                                   int pathScale = 1);
    // A picture of the art none of whose files is there yet, as where a page's packages of
    // pictures are still coming: `width` x `height` design units (the sizes the resource folder
    // lists), nothing drawn until a file of it is there, then drawn from it.
    static Texture* createComing(const std::string& file, int width, int height);
    // More of the art came (a page's package of pictures): every picture of the art drawn from
    // another scale's file than the one asked for looks for its own file again at its next
    // draw, and is drawn as it is until that file is decoded.
    static void lookAgainForArt();

    // Design units: what layout, hit areas and the dump see.
    const Size& size() const { return size_; }
    const std::string& fileName() const { return file_; }
    // A picture of the art (drawn from the resource folders' files), not a made one.
    bool fromArt() const { return fromArt_; }
    // The pixels, decoded now when still deferred (from the art scale asked for now);
    // nullptr when the file turned out unreadable (said once in the log), and while a decoder
    // working beside the game is still at it (asked again at the next draw).
    const Image* image();
    // Pixels a design unit of the image image() gave: the art scale of the file decoded
    // (1 where a scale's own file was missing), 1 for made pictures, the output scale for text.
    float pixelScale() const { return pixelScale_; }
    // No pixel below full alpha; known from the last decoding, so asking needs no pixels.
    bool opaque();

    // What a renderer made of this picture on its side (an SDL texture, a GL texture name).
    // Each renderer is known by an owner id from newOwnerId().
    struct Upload {
        virtual ~Upload() = default;
    };
    // nullptr also once the picture moved to another art scale: its uploads are gone then.
    // Asked by a renderer for every draw of the picture: the picture counts as drawn this frame.
    Upload* upload(std::uint64_t owner);
    // A picture of the art lets go of its pixels here: the upload holds them now.
    void setUpload(std::uint64_t owner, std::unique_ptr<Upload> upload);
    static std::uint64_t newOwnerId();
    // Every live texture drops what that renderer uploaded (the renderer is going away, or its
    // context was lost and the names mean nothing any more).
    static void dropUploads(std::uint64_t owner);
    static void dropAllUploads();
    // Every picture of the art not drawn since `frame` (TextureCache's count of drawn frames)
    // lets go of its pixels and uploads.
    static void letGoOfUndrawnSince(std::uint64_t frame);

private:
    Texture();
    // A picture of the art moves to the art scale asked for now.
    void followArtScale();
    // Lets go of the pixels and every upload: decoded again at the next draw.
    void forgetPixels();
    // Asks the decoder for the file of the art scale asked for; false while it is still at it
    // (ImageDecoder::Result::Later), true once the pixels or their failure are known.
    bool decode();
    // A picture asked to look again for its own scale's file (lookAgainForArt) takes it once
    // decoded, letting go of its uploads then; true when it did.
    bool settleRefresh();

    // A picture of the art: the file checked at load and its scale, drawn where no file of
    // the scale asked for is there (empty for a picture still coming: the first file of it
    // found takes its place).
    std::string loadedPath_;
    int loadedScale_ = 1;
    bool fromArt_ = false;
    int artScale_ = 0;  // the art scale decoded for (or to be), 0 before the first use
    Image image_;
    bool decoded_ = false, readable_ = false, opaque_ = false;
    bool pending_ = false;  // the decoder is still at the file
    bool refresh_ = false;  // its own scale's file came: taken once decoded, drawn as it is meanwhile
    std::uint64_t lastDrawn_ = 0;  // TextureCache's frame count at the last draw
    Size size_;
    float pixelScale_ = 1;
    std::string file_;
    std::vector<std::pair<std::uint64_t, std::unique_ptr<Upload>>> uploads_;
};

}  // namespace gv
