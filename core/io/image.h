#pragma once

// The engine's in-memory raster.
//
// An image is one pixel format, a width and a height, an optional complete
// mipmap chain, and one flat byte vector that holds the base level followed
// by every mipmap level back to back. Operations that change pixels first
// make the byte vector unique (copy-on-write), report failures through the
// guard checks and leave the image unchanged when they fail.
//
// An image is a `Resource`, handled as `Ref<Image>`; its stored form is the
// "data" dictionary (`_get_data` / `_set_data`).

#include "core/error/error_list.h"
#include "core/io/resource.h"
#include "core/math/clock_direction.h"
#include "core/math/color.h"
#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

/// Pixel raster with an optional mipmap chain; see the file comment.
///
/// Thread rules: no lock. Readers may share one image across threads while
/// nobody writes it; a writer must own the image (copies are cheap, the byte
/// vector is shared copy-on-write).
class Image : public Resource {
	ORMCLASS(Image, Resource);

public:
	/// Largest width and height, and the largest pixel count (width × height, taken in 64 bits).
	static constexpr int MAX_WIDTH = (1 << 24);
	static constexpr int MAX_HEIGHT = (1 << 24);
	static constexpr int64_t MAX_PIXELS = (int64_t(1) << 28);

	/// Pixel formats; 0 to 16 are uncompressed, 17 to 38 block-compressed.
	/// The display names (`get_format_name`) are part of the stored form of images.
	enum Format {
		FORMAT_L8,
		FORMAT_LA8,
		FORMAT_R8,
		FORMAT_RG8,
		FORMAT_RGB8,
		FORMAT_RGBA8,
		FORMAT_RGBA4444,
		FORMAT_RGB565,
		FORMAT_RF,
		FORMAT_RGF,
		FORMAT_RGBF,
		FORMAT_RGBAF,
		FORMAT_RH,
		FORMAT_RGH,
		FORMAT_RGBH,
		FORMAT_RGBAH,
		FORMAT_RGBE9995,
		FORMAT_DXT1,
		FORMAT_DXT3,
		FORMAT_DXT5,
		FORMAT_RGTC_R,
		FORMAT_RGTC_RG,
		FORMAT_BPTC_RGBA,
		FORMAT_BPTC_RGBF,
		FORMAT_BPTC_RGBFU,
		FORMAT_ETC,
		FORMAT_ETC2_R11,
		FORMAT_ETC2_R11S,
		FORMAT_ETC2_RG11,
		FORMAT_ETC2_RG11S,
		FORMAT_ETC2_RGB8,
		FORMAT_ETC2_RGBA8,
		FORMAT_ETC2_RGB8A1,
		FORMAT_ETC2_RA_AS_RG,
		FORMAT_DXT5_RA_AS_RG,
		FORMAT_ASTC_4x4,
		FORMAT_ASTC_4x4_HDR,
		FORMAT_ASTC_8x8,
		FORMAT_ASTC_8x8_HDR,
		FORMAT_MAX
	};

	/// Resampling kernels of `resize`.
	enum Interpolation {
		INTERPOLATE_NEAREST,
		INTERPOLATE_BILINEAR,
		INTERPOLATE_CUBIC,
		INTERPOLATE_TRILINEAR,
		INTERPOLATE_LANCZOS,
	};

	enum CompressMode {
		COMPRESS_S3TC,
		COMPRESS_ETC,
		COMPRESS_ETC2,
		COMPRESS_BPTC,
		COMPRESS_ASTC,
		COMPRESS_MAX,
	};

	enum CompressSource {
		COMPRESS_SOURCE_GENERIC,
		COMPRESS_SOURCE_SRGB,
		COMPRESS_SOURCE_NORMAL,
		COMPRESS_SOURCE_MAX,
	};

	enum UsedChannels {
		USED_CHANNELS_L,
		USED_CHANNELS_LA,
		USED_CHANNELS_R,
		USED_CHANNELS_RG,
		USED_CHANNELS_RGB,
		USED_CHANNELS_RGBA,
	};

	enum AlphaMode {
		ALPHA_NONE,
		ALPHA_BIT,
		ALPHA_BLEND,
	};

	enum ASTCFormat {
		ASTC_FORMAT_4x4,
		ASTC_FORMAT_8x8,
	};

	/// Results of `validate_3d_image`.
	enum Image3DValidateError {
		VALIDATE_3D_OK,
		VALIDATE_3D_ERR_EMPTY_IMAGE,
		VALIDATE_3D_ERR_MISSING_IMAGES,
		VALIDATE_3D_ERR_TOO_MANY_IMAGES,
		VALIDATE_3D_ERR_SIZE_MISMATCH,
		VALIDATE_3D_ERR_FORMAT_MISMATCH,
		VALIDATE_3D_ERR_HAS_MIPMAPS,
	};

	/// Error statistics of `compute_image_metrics` on the 0 to 255 scale.
	/// Stands in for the result dictionary ("max", "mean", "mean_squared",
	/// "root_mean_squared", "peak_snr") until Variant's Dictionary is in the core;
	/// `valid` is false where the dictionary would be empty.
	struct Metrics {
		bool valid = true;
		float max = INFINITY;
		float mean = INFINITY;
		float mean_squared = INFINITY;
		float root_mean_squared = INFINITY;
		float peak_snr = 0.0f;
	};

	// Codec slots: class-wide function pointers that the PNG driver and the
	// format modules fill at start-up, before any scene code runs, and that are
	// only read afterwards. An empty slot means the format is unavailable.
	typedef Ref<Image> (*ImageMemLoadFunc)(const uint8_t *p_png, int p_size);
	typedef Ref<Image> (*ScalableImageMemLoadFunc)(const uint8_t *p_data, int p_size, float p_scale);
	typedef Error (*SavePNGFunc)(const String &p_path, const Ref<Image> &p_img);
	typedef Vector<uint8_t> (*SavePNGBufferFunc)(const Ref<Image> &p_img);
	typedef Error (*SaveJPGFunc)(const String &p_path, const Ref<Image> &p_img, float p_quality);
	typedef Vector<uint8_t> (*SaveJPGBufferFunc)(const Ref<Image> &p_img, float p_quality);
	typedef Error (*SaveWebPFunc)(const String &p_path, const Ref<Image> &p_img, bool p_lossy, float p_quality);
	typedef Vector<uint8_t> (*SaveWebPBufferFunc)(const Ref<Image> &p_img, bool p_lossy, float p_quality);
	typedef Error (*SaveDDSFunc)(const String &p_path, const Ref<Image> &p_img);
	typedef Vector<uint8_t> (*SaveDDSBufferFunc)(const Ref<Image> &p_img);
	typedef Ref<Image> (*UnpackFunc)(const Vector<uint8_t> &p_data);
	typedef Vector<uint8_t> (*PackFunc)(const Ref<Image> &p_img);
	typedef Error (*CompressFunc)(Image *p_image, UsedChannels p_channels, ASTCFormat p_astc_format);
	typedef void (*DecompressFunc)(Image *p_image);

	static ImageMemLoadFunc _png_mem_loader_func;
	static ImageMemLoadFunc _png_mem_unpacker_func;
	static UnpackFunc _png_unpacker_func;
	static PackFunc _png_packer_func;
	static ImageMemLoadFunc _jpg_mem_loader_func;
	static ImageMemLoadFunc _webp_mem_loader_func;
	static ImageMemLoadFunc _tga_mem_loader_func;
	static ImageMemLoadFunc _bmp_mem_loader_func;
	static ImageMemLoadFunc _ktx_mem_loader_func;
	static ImageMemLoadFunc _dds_mem_loader_func;
	static ScalableImageMemLoadFunc _svg_scalable_mem_loader_func;

	static SavePNGFunc _png_saver_func;
	static SavePNGBufferFunc _png_buffer_saver_func;
	static SaveJPGFunc _jpg_saver_func;
	static SaveJPGBufferFunc _jpg_buffer_saver_func;
	static SaveWebPFunc _webp_saver_func;
	static SaveWebPBufferFunc _webp_buffer_saver_func;
	static SaveDDSFunc _dds_saver_func;
	static SaveDDSBufferFunc _dds_buffer_saver_func;

	static CompressFunc _image_compress_bc_func;
	static CompressFunc _image_compress_etc1_func;
	static CompressFunc _image_compress_etc2_func;
	static CompressFunc _image_compress_bptc_func;
	static CompressFunc _image_compress_astc_func;
	static DecompressFunc _image_decompress_bc_func;
	static DecompressFunc _image_decompress_bptc_func;
	static DecompressFunc _image_decompress_etc1_func;
	static DecompressFunc _image_decompress_etc2_func;
	static DecompressFunc _image_decompress_astc_func;

private:
	Format format = FORMAT_L8;
	Vector<uint8_t> data;
	int width = 0;
	int height = 0;
	bool mipmaps = false;

	// Pixel encodings shared by every per-pixel operation (image_pixels.cpp).
	Color _get_color_at_ofs(const uint8_t *p_ptr, uint32_t p_ofs) const;
	void _set_color_at_ofs(uint8_t *p_ptr, uint32_t p_ofs, const Color &p_color);

	// Offset and dimensions of a level, with the per-format block floor.
	void _get_mipmap_offset_and_size(int p_mipmap, int64_t &r_offset, int &r_width, int &r_height) const;
	// Copies the base-level pixel of index p_pixel into the following pixels up to p_count (doubling copies).
	static void _repeat_pixel_over(uint8_t *p_base, int p_pixel_size, int64_t p_count);
	Error _load_from_buffer(const Vector<uint8_t> &p_array, ImageMemLoadFunc p_loader);
	void _copy_internals_from(const Image &p_image);

protected:
	/// Publishes the script interface (image_bind.cpp).
	static void _bind_methods();
	/// A new image with this one's fields; the deep flag changes nothing.
	Ref<Resource> _duplicate(const DuplicateParams &p_params) const override;

public:
	/// Empty image: FORMAT_L8, 0 × 0, no mipmaps, no data.
	Image() = default;
	/// Runs the zero-filling `initialize_data`.
	Image(int p_width, int p_height, bool p_use_mipmaps, Format p_format);
	/// Adopts `p_data` (shared, not copied) after checking its byte count.
	Image(int p_width, int p_height, bool p_mipmaps, Format p_format, const Vector<uint8_t> &p_data);
	/// Decodes an encoded buffer, trying the PNG, JPEG and WebP slots in that order.
	explicit Image(const uint8_t *p_mem_png_jpg, int p_len = -1);

	// Format tables and sizes (image.cpp) -------------------------------------

	/// Display name of a format ("Lum8", "RGBA8", ...); an index error and "" outside the enumeration.
	static String get_format_name(Format p_format);
	static bool is_format_compressed(Format p_format) { return p_format > FORMAT_RGBE9995; }
	/// Byte figure per pixel (P); 0 outside the enumeration.
	static int get_format_pixel_size(Format p_format);
	/// Right shift applied to a level's byte count (S); 0 outside the enumeration.
	static int get_format_pixel_rshift(Format p_format);
	/// Block edge in pixels (B); 1 outside the enumeration.
	static int get_format_block_size(Format p_format);
	/// Smallest level edge (1, 4 or 8; 1 outside the enumeration), both directions.
	static void get_format_min_pixel_size(Format p_format, int &r_w, int &r_h);
	/// Bytes of one level of w × h in the format (64-bit, whole blocks).
	static int64_t get_level_byte_size(int p_width, int p_height, Format p_format);
	/// Bytes of the base level and `p_mipmaps` further levels (−1: the whole chain down to 1 × 1).
	/// `r_mipmaps` receives the number of levels after the base; `r_mm_width` and
	/// `r_mm_height`, when given, the dimensions of the level after the last one summed.
	static int64_t get_image_data_size(int p_width, int p_height, Format p_format, bool p_mipmaps = false);
	static int64_t compute_data_size(int p_width, int p_height, Format p_format, int &r_mipmaps, int p_mipmaps = -1,
			int *r_mm_width = nullptr, int *r_mm_height = nullptr);
	/// Number of mipmap levels below the base that a full chain has.
	static int get_image_required_mipmaps(int p_width, int p_height, Format p_format);
	static Image3DValidateError validate_3d_image(Format p_format, int p_width, int p_height, int p_depth,
			bool p_mipmaps, const Vector<Ref<Image>> &p_images);
	static String get_3d_image_validation_error_text(Image3DValidateError p_error);

	// Accessors ---------------------------------------------------------------

	int get_width() const { return width; }
	int get_height() const { return height; }
	Size2i get_size() const { return Size2i(width, height); }
	Format get_format() const { return format; }
	bool has_mipmaps() const { return mipmaps; }
	/// The byte vector, shared copy-on-write.
	Vector<uint8_t> get_data() const { return data; }
	int64_t get_data_size() const { return data.size(); }
	bool is_empty() const { return data.is_empty(); }
	bool is_compressed() const { return is_format_compressed(format); }
	/// Levels below the base: the full chain's count when `mipmaps` is set, else 0.
	int get_mipmap_count() const;
	/// Byte offset of level `p_mipmap` (0 to `get_mipmap_count()`); an index error and −1 outside.
	int64_t get_mipmap_offset(int p_mipmap) const;
	void get_mipmap_offset_and_size(int p_mipmap, int64_t &r_ofs, int64_t &r_size) const;
	void get_mipmap_offset_size_and_dimensions(int p_mipmap, int64_t &r_ofs, int64_t &r_size, int &r_w, int &r_h) const;

	// Creation and data (image.cpp) -------------------------------------------

	/// Zero-filled data of the size the format needs; all fields set, or none on failure.
	void initialize_data(int p_width, int p_height, bool p_use_mipmaps, Format p_format);
	/// Adopts `p_data` (shared) after checking its byte count; all fields set, or none on failure.
	void initialize_data(int p_width, int p_height, bool p_use_mipmaps, Format p_format, const Vector<uint8_t> &p_data);
	void set_data(int p_width, int p_height, bool p_use_mipmaps, Format p_format, const Vector<uint8_t> &p_data) {
		initialize_data(p_width, p_height, p_use_mipmaps, p_format, p_data);
	}
	/// New image through the zero-filling initialiser; never null (empty after a report).
	static Ref<Image> create_empty(int p_width, int p_height, bool p_use_mipmaps, Format p_format);
	/// New image adopting `p_data`; never null (empty after a report).
	static Ref<Image> create_from_data(int p_width, int p_height, bool p_use_mipmaps, Format p_format,
			const Vector<uint8_t> &p_data);
	/// A new image of the region's size holding a copy of that part of the base level.
	Ref<Image> get_region(const Rect2i &p_area) const;
	/// Copies format, size, mipmap flag and (shared) data.
	void copy_from(const Ref<Image> &p_src);
	using Resource::copy_from;
	/// The stored form: "width", "height", "format" (display name), "mipmaps", "data", in that order.
	Dictionary _get_data() const;
	/// Rebuilds the image from the stored form. A missing key, an unknown
	/// format name or a byte count that does not match the size is refused
	/// with a report and leaves the image unchanged.
	void _set_data(const Dictionary &p_data);
	void copy_internals_from(const Ref<Image> &p_image);
	/// A new image equal to this one; the deep flag changes nothing for an image.
	Ref<Image> duplicate(bool p_deep = false) const;
	/// A new image holding level `p_mipmap` alone, without mipmaps.
	Ref<Image> get_image_from_mipmap(int p_mipmap) const;
	/// Keeps the top-left pixels of a new size from (p_x, p_y), padding with zero; mipmaps regenerated when present.
	void crop_from_point(int p_x, int p_y, int p_width, int p_height);
	void crop(int p_width, int p_height);
	/// Drops the mipmap levels (data cut to the base level).
	void clear_mipmaps();
	/// Halves the image: drops the base level of a mipmapped image, else averages 2 × 2 blocks.
	void shrink_x2();

	// Pixel access (image_pixels.cpp) -----------------------------------------

	Color get_pixelv(const Point2i &p_point) const { return get_pixel(p_point.x, p_point.y); }
	/// Colour of base-level pixel (x, y); coordinates outside the image report and give Color().
	Color get_pixel(int p_x, int p_y) const;
	void set_pixelv(const Point2i &p_point, const Color &p_color) { set_pixel(p_point.x, p_point.y, p_color); }
	/// Writes base-level pixel (x, y); coordinates outside the image report and write nothing.
	void set_pixel(int p_x, int p_y, const Color &p_color);

	// Conversion (image_convert.cpp) ------------------------------------------

	void convert(Format p_new_format);
	void srgb_to_linear();
	void linear_to_srgb();
	Ref<Image> rgbe_to_srgb() const;
	void premultiply_alpha();
	void convert_ra_rgba8_to_rg();
	void normal_map_to_xy();
	void bump_map_to_normal_map(float p_bump_scale = 1.0f);
	/// Copies the colour of the nearest opaque pixel into nearly transparent RGBA8 pixels.
	void fix_alpha_edges();

	// Resizing (image_resize.cpp) ---------------------------------------------

	void resize(int p_width, int p_height, Interpolation p_interpolation = INTERPOLATE_BILINEAR);
	void resize_to_po2(bool p_square = false, Interpolation p_interpolation = INTERPOLATE_BILINEAR);

	// Mipmaps (image_mipmaps.cpp) ---------------------------------------------

	Error generate_mipmaps(bool p_renormalize = false);

	// Blit, blend, fill (image_blit.cpp) --------------------------------------

	void blit_rect(const Ref<Image> &p_src, const Rect2i &p_src_rect, const Point2i &p_dest);
	void blit_rect_mask(const Ref<Image> &p_src, const Ref<Image> &p_mask, const Rect2i &p_src_rect, const Point2i &p_dest);
	void blend_rect(const Ref<Image> &p_src, const Rect2i &p_src_rect, const Point2i &p_dest);
	void blend_rect_mask(const Ref<Image> &p_src, const Ref<Image> &p_mask, const Rect2i &p_src_rect, const Point2i &p_dest);
	void fill(const Color &p_color);
	void fill_rect(const Rect2i &p_rect, const Color &p_color);
	Rect2i get_used_rect() const;

	// Rotation, flipping and colour adjustment (image_transform.cpp) ----------

	void rotate_90(ClockDirection p_direction);
	void rotate_180();
	void flip_x();
	void flip_y();
	void adjust_bcs(float p_brightness, float p_contrast, float p_saturation);

	// Compression, channels and metrics (image_compress.cpp) -------------------

	Error compress(CompressMode p_mode, CompressSource p_source = COMPRESS_SOURCE_GENERIC,
			ASTCFormat p_astc_format = ASTC_FORMAT_4x4);
	Error compress_from_channels(CompressMode p_mode, UsedChannels p_channels, ASTCFormat p_astc_format = ASTC_FORMAT_4x4);
	Error decompress();
	UsedChannels detect_used_channels(CompressSource p_source = COMPRESS_SOURCE_GENERIC) const;
	AlphaMode detect_alpha() const;
	bool is_invisible() const;
	Metrics compute_image_metrics(const Ref<Image> &p_compared_image, bool p_luma_metric = true) const;

	// Loading and saving through the codec slots (image_codecs.cpp) ------------

	Error load_png_from_buffer(const Vector<uint8_t> &p_array);
	Error load_jpg_from_buffer(const Vector<uint8_t> &p_array);
	Error load_webp_from_buffer(const Vector<uint8_t> &p_array);
	Error load_tga_from_buffer(const Vector<uint8_t> &p_array);
	Error load_bmp_from_buffer(const Vector<uint8_t> &p_array);
	Error load_ktx_from_buffer(const Vector<uint8_t> &p_array);
	Error load_dds_from_buffer(const Vector<uint8_t> &p_array);
	Error load_svg_from_buffer(const Vector<uint8_t> &p_array, float p_scale = 1.0f);
	Error load_svg_from_string(const String &p_svg_str, float p_scale = 1.0f);
	/// Loads a file through the registered image format loaders; null after a report on failure.
	static Ref<Image> load_from_file(const String &p_path);
	/// Replaces this image with the file at `p_path`, read through the image
	/// loader registry; the image is unchanged on failure.
	Error load(const String &p_path);
	/// `compute_image_metrics` as scripts see it: a dictionary of the five
	/// figures, empty when the comparison failed.
	Dictionary _compute_image_metrics_bind(const Ref<Image> &p_compared_image, bool p_luma_metric) const;

	Error save_png(const String &p_path) const;
	Vector<uint8_t> save_png_to_buffer() const;
	Error save_jpg(const String &p_path, float p_quality = 0.75f) const;
	Vector<uint8_t> save_jpg_to_buffer(float p_quality = 0.75f) const;
	Error save_exr(const String &p_path, bool p_grayscale = false) const;
	Vector<uint8_t> save_exr_to_buffer(bool p_grayscale = false) const;
	Error save_webp(const String &p_path, bool p_lossy = false, float p_quality = 0.75f) const;
	Vector<uint8_t> save_webp_to_buffer(bool p_lossy = false, float p_quality = 0.75f) const;
	Error save_dds(const String &p_path) const;
	Vector<uint8_t> save_dds_to_buffer() const;
};

VARIANT_ENUM_CAST(Image::Format);
VARIANT_ENUM_CAST(Image::Interpolation);
VARIANT_ENUM_CAST(Image::CompressMode);
VARIANT_ENUM_CAST(Image::CompressSource);
VARIANT_ENUM_CAST(Image::UsedChannels);
VARIANT_ENUM_CAST(Image::AlphaMode);
VARIANT_ENUM_CAST(Image::ASTCFormat);
