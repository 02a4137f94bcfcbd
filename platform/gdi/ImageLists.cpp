// Image lists: pictures of one size (icons brought to it), with or without
// their masks, drawn by index. An image list is a GDI object of its process.
#include "gdi/Painter.h"
#include "shell/ShellServices.h"
#include "sim/Device.h"

using namespace sim::gdi;

namespace {

// Sets ERROR_INVALID_HANDLE on failure. ImageList_ReplaceIcon and ImageList_Draw replace that code
// with ERROR_INVALID_PARAMETER, while the other callers leave it standing.
ImageListObject* ListOf(sim::Device& device, HIMAGELIST list) {
    auto* object = FindAs<ImageListObject>(device, reinterpret_cast<HGDIOBJ>(list));
    if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

}  // namespace

HIMAGELIST WINAPI ImageList_Create(int width, int height, UINT flags, int initial, int grow) {
    sim::Device& device = sim::Dev();
    // Each side must lie in 1 to 256. The check comes before Refused, so a bad size never reaches
    // the fault rules.
    if (width <= 0 || height <= 0 || width > 256 || height > 256) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (Refused(device, "ImageList_Create", std::to_string(width) + "x" + std::to_string(height))) return nullptr;
    GdiObject object;
    ImageListObject list;
    list.width = width;
    list.height = height;
    list.flags = flags;
    // The initial count only reserves room: the list still starts with no images. A negative count
    // is taken as 0, since cast to size_t it would ask for a huge reserve.
    list.images.reserve(static_cast<size_t>(std::max(0, initial)));
    object.payload = std::move(list);
    return reinterpret_cast<HIMAGELIST>(Add(device, std::move(object)));
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST list) {
    sim::Device& device = sim::Dev();
    if (ListOf(device, list) == nullptr) return FALSE;
    // This is the way an image list goes away, as DeleteObject refuses the kind.
    State(device).objects.erase(reinterpret_cast<uintptr_t>(list));
    return TRUE;
}

int WINAPI ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon) {
    sim::Device& device = sim::Dev();
    ImageListObject* list = ListOf(device, handle);
    const sim::IconObject* object = FindIcon(device, icon);
    // Index -1 appends, so it passes here. With three images the accepted values are -1 to 2. The
    // size is cast to int to keep the comparison signed.
    if (list == nullptr || object == nullptr || index < -1 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    IconPicture picture;
    std::string error;
    // An icon that cannot be decoded is noted on the device and leaves the list as it was.
    if (!DecodeIcon(object->image, &picture, &error)) {
        device.NoteUnmodelled("ImageList_ReplaceIcon", error);
        return -1;
    }
    // Scaling before storing keeps every picture in the list at the list's own size, which
    // ImageList_GetIconSize reports.
    picture = Scaled(picture, list->width, list->height);
    // Without a mask the list keeps the icon as drawn over black.
    if ((list->flags & ILC_MASK) == 0)
        for (size_t i = 0; i < picture.transparent.size(); ++i) picture.transparent[i] = 0;
    if (index == -1) {
        // The new image's index is the count after the push less one: the first icon in an empty
        // list returns 0.
        list->images.push_back(std::move(picture));
        return static_cast<int>(list->images.size()) - 1;
    }
    list->images[static_cast<size_t>(index)] = std::move(picture);
    return index;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, UINT style) {
    sim::Device& device = sim::Dev();
    ImageListObject* list = ListOf(device, handle);
    DcRecord* dc = DcOf(device, dcHandle);
    if (list == nullptr || dc == nullptr || index < 0 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Other style bits are only noted. Drawing goes on with the mask and transparent bits.
    if (style & ~(ILD_TRANSPARENT | ILD_MASK)) device.NoteUnmodelled("ImageList_Draw", "style " + sim::Hex(style, 8));
    const IconPicture& picture = list->images[static_cast<size_t>(index)];
    Painter painter(device, *dc);
    // ILD_MASK wins when it comes together with ILD_TRANSPARENT.
    if (style & ILD_MASK) {
        // The mask itself: black where the image is, white where it is transparent.
        IconPicture mask = picture;
        // Works on a copy, so the stored picture keeps its colours. In a list made without
        // ILC_MASK no pixel is transparent, and the mask comes out all black.
        for (size_t i = 0; i < mask.colors.size(); ++i) mask.colors[i] = mask.transparent[i] ? RGB(255, 255, 255) : 0;
        DrawPicture(painter, x, y, mask, DI_IMAGE);
        return TRUE;
    }
    // The list's background is CLR_NONE: normal and transparent drawing both go through the mask.
    DrawPicture(painter, x, y, picture, DI_NORMAL);
    return TRUE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST handle) {
    ImageListObject* list = ListOf(sim::Dev(), handle);
    // An invalid handle counts as 0 images, the same answer as an empty list; only the last error
    // tells them apart.
    return list == nullptr ? 0 : static_cast<int>(list->images.size());
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
    ImageListObject* list = ListOf(sim::Dev(), handle);
    // Both pointers are needed; if either is null, neither size is written.
    if (list == nullptr || width == nullptr || height == nullptr) return FALSE;
    *width = list->width;
    *height = list->height;
    return TRUE;
}
