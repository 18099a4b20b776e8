#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gv/Image.h"
#include "gv/Ref.h"

namespace gv {

// A picture the core keeps in memory. A picture file is decoded when it is first drawn, not
// when it is loaded: a headless shift loads ~175 pictures and draws none of them unless a
// screenshot is asked for. The pixels stay after upload, so a renderer that lost its context
// (a new Android surface, a lost WebGL context) uploads them again.
class Texture : public Ref {
public:
    ~Texture() override;
    // Autoreleased; `file` is the name the picture was loaded by (empty for made pictures).
    static Texture* createWithImage(Image image, const std::string& file = {});
    // A picture file whose size is known from its header, decoded on first use.
    static Texture* createDeferred(std::string path, const std::string& file, int width, int height);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    const std::string& fileName() const { return file_; }
    // The pixels, decoded now when still deferred; nullptr when the file turned out unreadable
    // (said once in the log).
    const Image* image();
    bool opaque();

    // What a renderer made of this picture on its side (an SDL texture, a GL texture name).
    // Each renderer is known by an owner id from newOwnerId().
    struct Upload {
        virtual ~Upload() = default;
    };
    Upload* upload(std::uint64_t owner) const;
    void setUpload(std::uint64_t owner, std::unique_ptr<Upload> upload);
    static std::uint64_t newOwnerId();
    // Every live texture drops what that renderer uploaded (the renderer is going away, or its
    // context was lost and the names mean nothing any more).
    static void dropUploads(std::uint64_t owner);
    static void dropAllUploads();

private:
    Texture();
    std::string pending_;  // file still to decode; empty once decoded
    Image image_;
    bool decoded_ = false, readable_ = false, opaque_ = false;
    int width_ = 0, height_ = 0;
    std::string file_;
    std::vector<std::pair<std::uint64_t, std::unique_ptr<Upload>>> uploads_;
};

}  // namespace gv
