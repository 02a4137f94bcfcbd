// The icons of the device's own programs, drawn by the stand-in: what the
// task list, the shell and the file icons show for Calendar, Contacts,
// Notes, the phone and the shell, and the shell's icons for a folder, a
// document, a program without an icon of its own and a storage card. Each is registered as
// the icon resources of its program, in the format the resource compilers
// write (32-bit colour with alpha plus the 1-bit mask), at 16, 32 and 64
// pixels, so that LoadIconW and the file icons read them as they read any
// program's.
//
// The system's own icons (LoadIconW with a null instance: IDI_HAND and the
// others) are registered the same way, as the resources of "coredll".
//
// Every picture is shapes on a 32 x 32 design grid (x to the right, y
// downwards), each a signed distance (negative inside), painted in order;
// a pixel's coverage is counted over 4 x 4 samples.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "device/DeviceIcons.h"
#include "gdi/ResourceFile.h"
#include "shell/ShellServices.h"

namespace sim::device {

namespace {

using Shape = std::function<double(double x, double y)>;

struct Colour {
    double r, g, b;
};

struct Layer {
    Shape shape;
    Colour colour;
};

const Colour kInk{40, 40, 48};
const Colour kWhite{255, 255, 255};
const Colour kPaper{250, 250, 246};
const Colour kGrey{150, 150, 160};

Shape Box(double x0, double y0, double x1, double y1, double radius = 0) {
    return [=](double x, double y) {
        double qx = std::abs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - radius);
        double qy = std::abs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - radius);
        double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
    };
}

Shape Disc(double cx, double cy, double radius) {
    return [=](double x, double y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - radius; };
}

// A stroke of the given width from a to b with round ends.
Shape Stroke(double ax, double ay, double bx, double by, double width) {
    return [=](double x, double y) {
        double dx = bx - ax, dy = by - ay;
        double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        double ex = x - ax - t * dx, ey = y - ay - t * dy;
        return std::sqrt(ex * ex + ey * ey) - width / 2;
    };
}

Shape Union(std::vector<Shape> shapes) {
    return [=](double x, double y) {
        double d = shapes.front()(x, y);
        for (const Shape& shape : shapes) d = std::min(d, shape(x, y));
        return d;
    };
}

Shape Intersection(Shape a, Shape b) {
    return [=](double x, double y) { return std::max(a(x, y), b(x, y)); };
}

// The shape and a one-pixel ink outline round it: px is one pixel in design units.
void Outlined(std::vector<Layer>& layers, Shape shape, Colour colour, double px) {
    layers.push_back({[=](double x, double y) { return shape(x, y) - px; }, kInk});
    layers.push_back({shape, colour});
}

std::vector<Layer> Calendar(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Box(4, 5, 28, 29, 1.5), kPaper, px);
    layers.push_back({Box(4, 5, 28, 12, 1.5), {200, 40, 40}});
    layers.push_back({Box(9, 2.5, 11.5, 8.5, 1), kInk});
    layers.push_back({Box(20.5, 2.5, 23, 8.5, 1), kInk});
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            double x = 7 + 5.5 * column, y = 15 + 4.5 * row;
            layers.push_back({Box(x, y, x + 3, y + 3), row == 1 && column == 2 ? Colour{200, 40, 40} : kGrey});
        }
    return layers;
}

std::vector<Layer> Contacts(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Box(3, 5, 29, 28, 2), {224, 232, 244}, px);
    Colour person{40, 96, 176};
    layers.push_back({Disc(16, 12.5, 4.5), person});
    layers.push_back({Intersection(Disc(16, 27, 8.5), Box(0, 0, 32, 25.5)), person});
    return layers;
}

std::vector<Layer> Notes(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Box(6, 3, 26, 29, 1), {255, 236, 120}, px);
    for (double y : {10.0, 14.5, 19.0, 23.5}) layers.push_back({Stroke(9.5, y, 22.5, y, 1.4), {120, 130, 170}});
    layers.push_back({Stroke(9, 6, 9, 27, 0.9), {210, 70, 60}});
    return layers;
}

std::vector<Layer> Phone(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Disc(16, 16, 14), {50, 170, 70}, px);
    // A handset: the ear and mouth pieces, and the handle bowed between them.
    layers.push_back({Union({Stroke(7.5, 11.5, 11.5, 7.5, 6), Stroke(20.5, 24.5, 24.5, 20.5, 6),
                             Stroke(9, 10, 11, 17, 4), Stroke(11, 17, 15, 21, 4), Stroke(15, 21, 22, 23, 4)}),
                      kWhite});
    return layers;
}

// The shell: the device's screen with its programs on it.
std::vector<Layer> ShellScreen(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Box(4, 3, 28, 29, 2.5), {60, 110, 200}, px);
    layers.push_back({Box(6, 5, 26, 8.5, 1), {24, 50, 110}});
    for (double x : {8.5, 17.5})
        for (double y : {11.5, 19.5}) layers.push_back({Box(x, y, x + 6, y + 6, 1), kWhite});
    return layers;
}

std::vector<Layer> Folder(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Box(3, 7, 14, 13, 1.5), {220, 170, 50}, px);
    Outlined(layers, Box(3, 10, 29, 26, 1.5), {246, 204, 84}, px);
    return layers;
}

std::vector<Layer> Document(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Box(7, 3, 25, 29, 1), kWhite, px);
    for (double y : {11.0, 15.0, 19.0, 23.0}) layers.push_back({Stroke(10, y, 22, y, 1.2), kGrey});
    return layers;
}

// A program: a window with its title bar.
std::vector<Layer> Program(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Box(3, 5, 29, 27, 1), kWhite, px);
    layers.push_back({Box(3, 5, 29, 10, 1), {40, 90, 190}});
    layers.push_back({Box(6, 13, 26, 15), kGrey});
    layers.push_back({Box(6, 18, 19, 20), kGrey});
    return layers;
}

// A convex polygon, its corners in order: outside, the farthest of its edges'
// lines, which never overstates the true distance.
Shape Polygon(std::vector<std::pair<double, double>> corners) {
    double cx = 0, cy = 0;
    for (const auto& [x, y] : corners) {
        cx += x / static_cast<double>(corners.size());
        cy += y / static_cast<double>(corners.size());
    }
    return [=](double x, double y) {
        double d = -1e9;
        for (size_t i = 0; i < corners.size(); ++i) {
            auto [ax, ay] = corners[i];
            auto [bx, by] = corners[(i + 1) % corners.size()];
            double nx = by - ay, ny = ax - bx, length = std::sqrt(nx * nx + ny * ny);
            double side = (cx - ax) * nx + (cy - ay) * ny > 0 ? -1 : 1;  // the normal points out
            d = std::max(d, side * ((x - ax) * nx + (y - ay) * ny) / length);
        }
        return d;
    };
}

Shape Ring(double cx, double cy, double radius, double width) {
    return [=](double x, double y) {
        return std::abs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - radius) - width / 2;
    };
}

// A storage card: the card with its corner cut, its contacts along the top
// and a label.
std::vector<Layer> StorageCard(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Polygon({{6, 3}, {21, 3}, {26, 8}, {26, 29}, {6, 29}}), {64, 74, 96}, px);
    for (double x : {8.5, 11.5, 14.5, 17.5}) layers.push_back({Box(x, 4.5, x + 2, 9, 0.5), {232, 184, 64}});
    layers.push_back({Box(9, 13, 23, 26.5, 1), {236, 238, 244}});
    layers.push_back({Box(9, 13, 23, 16.5, 1), {40, 96, 200}});
    for (double y : {20.0, 23.5}) layers.push_back({Stroke(11.5, y, 20.5, y, 1.2), kGrey});
    return layers;
}

// The system's icons that message boxes show: a stop sign for an error, a
// warning triangle, and question and information marks on blue discs.
const Colour kSignBlue{40, 96, 200};

std::vector<Layer> ErrorSign(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Disc(16, 16, 13.5), {210, 40, 40}, px);
    layers.push_back({Union({Stroke(11, 11, 21, 21, 3.4), Stroke(21, 11, 11, 21, 3.4)}), kWhite});
    return layers;
}

std::vector<Layer> WarningSign(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Polygon({{16, 2.5}, {30, 28.5}, {2, 28.5}}), {250, 204, 40}, px);
    layers.push_back({Union({Stroke(16, 11, 16, 19.5, 3.2), Disc(16, 24, 1.9)}), kInk});
    return layers;
}

std::vector<Layer> QuestionSign(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Disc(16, 16, 13.5), kSignBlue, px);
    // The hook: a ring open at its lower left, then the stem down from its foot.
    Shape hook = Intersection(Ring(16, 12, 4.5, 3.2), Union({Box(0, 0, 32, 12), Box(16, 0, 32, 32)}));
    layers.push_back({Union({hook, Stroke(16, 16.5, 16, 19, 3.2), Disc(16, 23.5, 1.9)}), kWhite});
    return layers;
}

std::vector<Layer> InformationSign(double px) {
    std::vector<Layer> layers;
    Outlined(layers, Disc(16, 16, 13.5), kSignBlue, px);
    layers.push_back({Union({Disc(16, 9.5, 2.1), Stroke(16, 14, 16, 23.5, 3.4)}), kWhite});
    return layers;
}

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

constexpr int kSamples = 4;

// How many of a pixel's samples the shape covers. No sample is farther than
// 0.6 pixels from the pixel's centre, and no distance here overstates the
// true one, so a centre farther than that from the edge decides them all.
int Hits(const Shape& shape, int column, int row, double px) {
    double centre = shape((column + 0.5) * px, (row + 0.5) * px);
    if (centre > 0.6 * px) return 0;
    if (centre < -0.6 * px) return kSamples * kSamples;
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
            if (shape((column + (sx + 0.5) / kSamples) * px, (row + (sy + 0.5) / kSamples) * px) <= 0) ++hits;
    return hits;
}

// Straight-alpha "over" compositing of the layers, counted in premultiplied form.
std::vector<Pixel> Render(const std::function<std::vector<Layer>(double)>& picture, int size) {
    double px = 32.0 / size;
    std::vector<Layer> layers = picture(px);
    std::vector<Pixel> pixels(static_cast<size_t>(size) * size);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            double r = 0, g = 0, b = 0, a = 0;
            for (const Layer& layer : layers) {
                int hits = Hits(layer.shape, column, row, px);
                double alpha = static_cast<double>(hits) / (kSamples * kSamples);
                r = layer.colour.r * alpha + r * (1 - alpha);
                g = layer.colour.g * alpha + g * (1 - alpha);
                b = layer.colour.b * alpha + b * (1 - alpha);
                a = alpha + a * (1 - alpha);
            }
            if (a <= 0) continue;
            Pixel& pixel = pixels[static_cast<size_t>(row) * size + column];
            pixel = {static_cast<uint8_t>(std::lround(r / a)), static_cast<uint8_t>(std::lround(g / a)),
                     static_cast<uint8_t>(std::lround(b / a)), static_cast<uint8_t>(std::lround(a * 255))};
        }
    return pixels;
}

void Put16(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// The icon image: a bitmap header (height doubled for the mask), the BGRA
// pixels bottom-up, then the AND mask bottom-up in rows of 32 bits, a bit set
// where the pixel is fully transparent.
std::vector<uint8_t> IconImageBytes(const std::vector<Pixel>& pixels, int size) {
    size_t maskStride = static_cast<size_t>(size + 31) / 32 * 4;
    std::vector<uint8_t> colour, mask;
    for (int row = size - 1; row >= 0; --row) {
        std::vector<uint8_t> bits(maskStride, 0);
        for (int column = 0; column < size; ++column) {
            const Pixel& pixel = pixels[static_cast<size_t>(row) * size + column];
            colour.insert(colour.end(), {pixel.b, pixel.g, pixel.r, pixel.a});
            if (pixel.a == 0) bits[column / 8] |= static_cast<uint8_t>(0x80 >> (column % 8));
        }
        mask.insert(mask.end(), bits.begin(), bits.end());
    }
    std::vector<uint8_t> image;
    for (uint32_t value : {40u, static_cast<uint32_t>(size), static_cast<uint32_t>(2 * size)}) Put32(image, value);
    Put16(image, 1);
    Put16(image, 32);
    for (uint32_t value : {0u, static_cast<uint32_t>(colour.size() + mask.size()), 0u, 0u, 0u, 0u})
        Put32(image, value);
    image.insert(image.end(), colour.begin(), colour.end());
    image.insert(image.end(), mask.begin(), mask.end());
    return image;
}

// Adds an icon group and its images (numbered on from the resources there are).
void AddIcon(std::vector<gdi::Resource>& resources, uint16_t group,
             const std::function<std::vector<Layer>(double)>& picture) {
    const int kSizes[] = {16, 32, 64};
    std::vector<uint8_t> directory;
    Put16(directory, 0);
    Put16(directory, 1);
    Put16(directory, 3);
    for (int size : kSizes) {
        gdi::Resource image;
        image.type = gdi::ResourceName::Id(gdi::kResourceIcon);
        image.name = gdi::ResourceName::Id(static_cast<uint16_t>(resources.size() + 1));
        image.data = IconImageBytes(Render(picture, size), size);
        directory.insert(directory.end(), {static_cast<uint8_t>(size), static_cast<uint8_t>(size), 0, 0});
        Put16(directory, 1);
        Put16(directory, 32);
        Put32(directory, static_cast<uint32_t>(image.data.size()));
        Put16(directory, image.name.id);
        resources.push_back(std::move(image));
    }
    gdi::Resource entry;
    entry.type = gdi::ResourceName::Id(gdi::kResourceGroupIcon);
    entry.name = gdi::ResourceName::Id(group);
    entry.data = std::move(directory);
    resources.push_back(std::move(entry));
}

std::vector<gdi::Resource> Icons(std::initializer_list<std::pair<uint16_t, std::vector<Layer> (*)(double)>> groups) {
    std::vector<gdi::Resource> resources;
    for (const auto& [group, picture] : groups) AddIcon(resources, group, picture);
    return resources;
}

}  // namespace

void RegisterDeviceIcons() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    gdi::RegisterBuiltInResources(L"calendar", Icons({{kProgramIcon, &Calendar}}));
    gdi::RegisterBuiltInResources(L"poutlook", Icons({{kProgramIcon, &Contacts}}));
    gdi::RegisterBuiltInResources(L"notes", Icons({{kProgramIcon, &Notes}}));
    gdi::RegisterBuiltInResources(L"cprog", Icons({{kProgramIcon, &Phone}}));
    gdi::RegisterBuiltInResources(L"shell32", Icons({{kProgramIcon, &ShellScreen},
                                                     {kFolderIcon, &Folder},
                                                     {kDocumentIcon, &Document},
                                                     {kProgramFileIcon, &Program},
                                                     {kStorageCardIcon, &StorageCard}}));
    gdi::RegisterBuiltInResources(kSystemIcons, Icons({{kApplicationIcon, &Program},
                                                       {kErrorIcon, &ErrorSign},
                                                       {kQuestionIcon, &QuestionSign},
                                                       {kWarningIcon, &WarningSign},
                                                       {kInformationIcon, &InformationSign}}));
}

}  // namespace sim::device
