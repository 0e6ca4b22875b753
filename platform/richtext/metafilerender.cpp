/*
 * Draws a checked metafile into a transparent ARGB image carrying the module's resolution.
 * RenderMetafile checks the bytes with MetafileCheck, works out the pixel size, and passes it to
 * RenderEmf or RenderWmf. RenderEmf turns the metafile into SVG with emf2svg and paints it with
 * QSvgRenderer. RenderWmf plays it through libwmf's gd device into a PNG collected in memory.
 * Every library call happens under LibraryLock, and libwmf's memory comes from a per-call budget.
 */
#include "metafilerender.h"

#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace {

// Neither library is known to be safe to call from two threads at once.
QMutex LibraryLock;

// The size an enhanced metafile whose header gives none is drawn at.
constexpr double DefaultInches = 1.0;

// Lets each failure path set the reason and return the null image in one statement; error may be
// null.
QImage Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return {};
}

// A null image comes back when Qt cannot allocate the pixels.
QImage Blank(QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    // 150 dots per inch comes to about 5906 dots per metre.
    const int dotsPerMeter = qRound(MetafileDotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

QImage RenderEmf(const QByteArray &bytes, QSize pixels, QString *error)
{
    // Zeroed first, so every option not set below holds zero or null.
    generatorOptions options{};
    char noNamespace[] = "";
    options.nameSpace = noNamespace;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    // The SVG is asked for at the same size the image is drawn at.
    options.imgWidth = pixels.width();
    options.imgHeight = pixels.height();

    // The library takes a writable buffer, and stops at a bitmap it cannot decode.
    QByteArray input = MetafileCheck::EmfWithoutCompressedBitmaps(bytes);
    char *svg = nullptr;
    size_t svgLength = 0;
    int converted = 0;
    {
        // Only the conversion itself is locked; the SVG is rendered by Qt after the lock is
        // released.
        QMutexLocker locker(&LibraryLock);
        converted = emf2svg(input.data(), size_t(input.size()), &svg, &svgLength, &options);
    }
    // Takes hold of whatever buffer emf2svg left, even on failure, and frees it with std::free on
    // every path out.
    const std::unique_ptr<char, decltype(&std::free)> owned(svg, &std::free);
    // Failure is any of a zero result, no buffer or an empty buffer.
    if (!converted || !svg || svgLength == 0)
        return Fail(error, QStringLiteral("the enhanced metafile cannot be drawn"));

    QSvgRenderer renderer(QByteArray(svg, qsizetype(svgLength)));
    if (!renderer.isValid())
        return Fail(error, QStringLiteral("the enhanced metafile cannot be drawn"));
    QImage image = Blank(pixels);
    if (image.isNull())
        return Fail(error, QStringLiteral("the picture is too large to draw"));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The SVG is scaled to fill the whole image.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

// libwmf allocates through these, so that a crafted file cannot make it take
// more than a bound.
struct TWmfBudget
{
    // At most 256 MiB may be held at once over one RenderWmf call.
    static constexpr size_t Limit = 256u * 1024 * 1024;
    size_t used = 0;
};

// Each allocation is a size header followed by the caller's bytes, so that free and realloc know
// how much to return to the budget. The alignment keeps the bytes fit for any type.
struct TWmfBlock
{
    size_t size;
    alignas(std::max_align_t) unsigned char data[1];
};

void *WmfMalloc(void *context, size_t size)
{
    auto *budget = static_cast<TWmfBudget *>(context);
    // Written as a subtraction so that used + size cannot wrap. used never exceeds Limit, so the
    // subtraction cannot go below zero.
    if (size > TWmfBudget::Limit - budget->used)
        return nullptr;
    auto *block = static_cast<TWmfBlock *>(std::malloc(offsetof(TWmfBlock, data) + size));
    if (!block)
        return nullptr;
    block->size = size;
    budget->used += size;
    return block->data;
}

// Steps back from the data to its header; valid only for pointers WmfMalloc handed out.
TWmfBlock *BlockOf(void *memory)
{
    return reinterpret_cast<TWmfBlock *>(static_cast<unsigned char *>(memory) - offsetof(TWmfBlock, data));
}

void WmfFree(void *context, void *memory)
{
    if (!memory)
        return;
    TWmfBlock *block = BlockOf(memory);
    static_cast<TWmfBudget *>(context)->used -= block->size;
    std::free(block);
}

// Grows or shrinks by allocating anew, copying the smaller of the two lengths and freeing the old
// block. The new block is counted before the old one is freed, so both must fit in the budget at
// once. On failure the old block is kept and null is returned.
void *WmfRealloc(void *context, void *memory, size_t size)
{
    if (!memory)
        return WmfMalloc(context, size);
    const size_t old = BlockOf(memory)->size;
    void *fresh = WmfMalloc(context, size);
    if (!fresh)
        return nullptr;
    std::memcpy(fresh, memory, std::min(old, size));
    WmfFree(context, memory);
    return fresh;
}

// Appends each chunk of the PNG to the QByteArray and reports all of it as taken.
int CollectPng(void *context, char *buffer, int length)
{
    if (length > 0)
        static_cast<QByteArray *>(context)->append(buffer, length);
    return length;
}

QImage RenderWmf(const QByteArray &bytes, QSize pixels, QString *error)
{
    // Held for the whole call, since the API handle is used from creation to destruction.
    QMutexLocker locker(&LibraryLock);
    TWmfBudget budget;
    wmfAPI_Options options{};
    options.context = &budget;
    options.malloc = WmfMalloc;
    options.realloc = WmfRealloc;
    options.free = WmfFree;
    options.function = wmf_gd_function;
    // The flags make libwmf use the allocators and the gd device given in the options and keep its
    // error and debug output quiet.
    const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR
                                | WMF_OPT_NO_DEBUG;
    wmfAPI *api = nullptr;
    // A failed create may still have left a handle, which is destroyed here.
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return Fail(error, QStringLiteral("the Windows metafile cannot be drawn"));
    }
    const std::unique_ptr<wmfAPI, decltype(&wmf_api_destroy)> owned(api, &wmf_api_destroy);

    // Copied into a writable buffer for wmf_mem_open.
    QByteArray input = bytes;
    wmfD_Rect bounds{};
    // The scan fills in the picture's bounds, which the device and the play call use below.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(input.data()), long(input.size())) != wmf_E_None
        || wmf_scan(api, 0, &bounds) != wmf_E_None)
        return Fail(error, QStringLiteral("the Windows metafile is damaged"));
    // No size was given or found in a placeable header, so libwmf's own display size at 150 dots
    // per inch is turned back into inches and capped.
    if (pixels.isEmpty()) {
        unsigned int width = 0, height = 0;
        if (wmf_display_size(api, &width, &height, MetafileDotsPerInch, MetafileDotsPerInch) != wmf_E_None)
            return Fail(error, QStringLiteral("the Windows metafile is damaged"));
        pixels = MetafilePixels(QSizeF(width, height) / MetafileDotsPerInch);
        if (pixels.isEmpty())
            return Fail(error, QStringLiteral("the Windows metafile has no size"));
    }

    QByteArray png;
    wmf_gd_t *device = WMF_GD_GetData(api);
    device->type = wmf_gd_png;
    // Output goes to memory through the sink below, not to a file.
    device->flags &= ~WMF_GD_OUTPUT_FILE;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER; // the PNG goes to our sink
    device->sink.context = &png;
    device->sink.function = CollectPng;
    device->width = unsigned(pixels.width());
    device->height = unsigned(pixels.height());
    device->bbox = bounds;
    if (wmf_play(api, 0, &bounds) != wmf_E_None)
        return Fail(error, QStringLiteral("the Windows metafile cannot be drawn"));

    // The PNG is redrawn onto a blank image so that a Windows metafile comes out in the same
    // format and resolution as an enhanced one.
    const QImage drawn = QImage::fromData(png, "PNG");
    if (drawn.isNull())
        return Fail(error, QStringLiteral("the Windows metafile cannot be drawn"));
    QImage image = Blank(drawn.size());
    QPainter(&image).drawImage(0, 0, drawn);
    return image;
}

} // namespace

std::optional<TMetafileKind> MetafileKindOf(const QString &pictureKind)
{
    // Letter case does not matter: "EMF" and "Wmf" match.
    if (pictureKind.compare(u"emf", Qt::CaseInsensitive) == 0)
        return TMetafileKind::Emf;
    if (pictureKind.compare(u"wmf", Qt::CaseInsensitive) == 0)
        return TMetafileKind::Wmf;
    return std::nullopt;
}

// Scaled by the smallest of 1, each side's limit and the area's limit. For example, 40 by 30
// inches is 6000 by 4500 pixels: the factors are 0.667, 0.889 and sqrt(8e6 / 27e6) = 0.544, giving
// 3265 by 2449. Every side is at least 1 pixel.
QSize MetafilePixels(QSizeF inches)
{
    // Written as negations so that NaN is refused too.
    if (!(inches.width() > 0) || !(inches.height() > 0))
        return {};
    double width = inches.width() * MetafileDotsPerInch;
    double height = inches.height() * MetafileDotsPerInch;
    const double shrink = std::min({1.0, MaxMetafileSide / width, MaxMetafileSide / height,
                                    std::sqrt(double(MaxMetafilePixels) / (width * height))});
    return QSize(std::max(1, int(width * shrink)), std::max(1, int(height * shrink)));
}

QImage RenderMetafile(const QByteArray &bytes, TMetafileKind kind, QSize goalPixels, QString *error)
{
    // The libraries only ever see bytes that passed the check.
    if (const QString problem = MetafileCheck::Problem(bytes, kind); !problem.isEmpty())
        return Fail(error, problem);
    // The goal goes to inches and back only so that the caps apply; 300 by 150 stays 300 by 150.
    QSize pixels = goalPixels.isEmpty() ? QSize() : MetafilePixels(QSizeF(goalPixels) / MetafileDotsPerInch);
    // An enhanced metafile always gets a size here: its frame, else one inch square.
    if (pixels.isEmpty() && kind == TMetafileKind::Emf) {
        const QSizeF natural = MetafileCheck::NaturalInches(bytes, kind);
        pixels = MetafilePixels(natural.isEmpty() ? QSizeF(DefaultInches, DefaultInches) : natural);
    }
    if (pixels.isEmpty() && kind == TMetafileKind::Wmf) {
        const QSizeF natural = MetafileCheck::NaturalInches(bytes, kind);
        // Without a placeable header this stays empty, and RenderWmf asks libwmf.
        pixels = MetafilePixels(natural); // else libwmf's own idea of the size
    }
    QImage image = kind == TMetafileKind::Emf ? RenderEmf(bytes, pixels, error) : RenderWmf(bytes, pixels, error);
    // On success any earlier text in error is cleared.
    if (!image.isNull() && error)
        error->clear();
    return image;
}
