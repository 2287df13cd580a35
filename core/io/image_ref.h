#pragma once

// Stand-in for the reference handle through which images are passed around.
//
// Images are reference-counted resources handed out as `Ref<Image>`. Until the
// object model (RefCounted, Ref) is in the core, an image is owned through a
// shared pointer under the name `ImageRef`; every place that uses it becomes
// `Ref<Image>` when `Image` turns into a `Resource`.

#include <memory>

class Image;

/// Shared, reference-counted handle of an image; null means "no image".
using ImageRef = std::shared_ptr<Image>;
