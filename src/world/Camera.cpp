/*
 * Maps points between window pixels, the game's screen and its world, and packs the same mapping
 * into a View for drawing. Window points pass through the letterbox to the screen, then through
 * centre, zoom and rotation to the world. While follows_window is set, screen and world
 * coordinates are equal; the first setter call ends that through takeOver.
 */
#include "world/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelko::world {

namespace {

Point middleOf(Camera::Size size) { return {size.width / 2.0, size.height / 2.0}; }

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

Point Camera::position(Size screen) const { return follows_window ? middleOf(screen) : centre; }

// Starts the centre at the screen's middle, (400, 300) for 800 x 600, so that taking over does not
// move the view by itself. Later calls return at once and leave the centre alone, even if the
// screen size has changed.
void Camera::takeOver(Size screen) {
    if (!follows_window) return;
    centre = middleOf(screen);
    follows_window = false;
}

void Camera::setPosition(Point point, Size screen) {
    takeOver(screen);
    centre = point;
}

void Camera::setZoom(double zoom, Size screen) {
    takeOver(screen);
    zoom_factor = zoom;
}

void Camera::setRotationDegrees(double degrees, Size screen) {
    takeOver(screen);
    rotation = degrees;
}

// The centre may stay stale: position ignores it while following, and takeOver sets it again.
void Camera::reset() {
    follows_window = true;
    zoom_factor = 1.0;
    rotation = 0.0;
}

// A camera turned counter-clockwise shows its world turned clockwise.
Point Camera::worldToScreen(Point world, Size screen_size) const {
    const Point middle = middleOf(screen_size);
    if (follows_window) return world;
    // For an 800 x 600 screen, centre (100, 100), zoom 2 and rotation 90, world (110, 100) gives
    // dx 20, dy 0 and lands at (400, 320).
    const double dx = (world.x - centre.x) * zoom_factor, dy = (world.y - centre.y) * zoom_factor;
    const double c = std::cos(radians(rotation)), s = std::sin(radians(rotation));
    return {middle.x + dx * c - dy * s, middle.y + dx * s + dy * c};
}

Point Camera::screenToWorld(Point screen, Size screen_size) const {
    const Point middle = middleOf(screen_size);
    if (follows_window) return screen;
    // Undoes worldToScreen in reverse order, with the sine's signs swapped, so the two must change
    // together. Zoom must not be 0, as it divides here.
    const double dx = (screen.x - middle.x) / zoom_factor, dy = (screen.y - middle.y) / zoom_factor;
    const double c = std::cos(radians(rotation)), s = std::sin(radians(rotation));
    return {centre.x + dx * c + dy * s, centre.y - dx * s + dy * c};
}

Camera::Letterbox Camera::letterboxIn(Size window) const {
    // Scale 1 with no offset stands for no letterbox. It also covers an empty window, where a
    // scale of 0 would make windowToScreen divide by zero.
    if (!hasLogicalSize() || window.width <= 0 || window.height <= 0) return {};
    // The smaller ratio fits both axes: 320 x 180 in 1280 x 800 gives min(4, 4.44) = 4, leaving
    // bars 40 pixels high above and below.
    const double scale = std::min(static_cast<double>(window.width) / logical.width,
                                  static_cast<double>(window.height) / logical.height);
    return {scale, (window.width - logical.width * scale) / 2.0, (window.height - logical.height * scale) / 2.0};
}

Point Camera::windowToScreen(Point window, Size window_size) const {
    const Letterbox box = letterboxIn(window_size);
    // Points on the bars fall outside the screen: with scale 4 and y offset 40, window y 20
    // becomes -5.
    return {(window.x - box.x) / box.scale, (window.y - box.y) / box.scale};
}

game::View Camera::viewFor(Size window) const {
    game::View view;
    if (follows_window && !hasLogicalSize()) return view;
    view.identity = false;
    const Letterbox box = letterboxIn(window);
    view.screen = {box.scale, 0.0, 0.0, box.scale, box.x, box.y, static_cast<float>(box.scale), 0.0};
    if (hasLogicalSize()) {
        view.letterboxed = true;
        view.area = {static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                     static_cast<int>(std::lround(logical.width * box.scale)),
                     static_cast<int>(std::lround(logical.height * box.scale))};
    }
    // window = box + scale * worldToScreen(world), written out as one map.
    const Size screen = screenSize(window);
    // The map is affine, so three points determine it: the differences from the origin's image are
    // the matrix columns, and that image is the translation. Going through worldToScreen keeps
    // drawing in step with picking points.
    const Point origin = worldToScreen({0.0, 0.0}, screen);
    const Point along_x = worldToScreen({1.0, 0.0}, screen);
    const Point along_y = worldToScreen({0.0, 1.0}, screen);
    const double k = box.scale;
    view.world = {k * (along_x.x - origin.x),
                  k * (along_y.x - origin.x),
                  k * (along_x.y - origin.y),
                  k * (along_y.y - origin.y),
                  box.x + k * origin.x,
                  box.y + k * origin.y,
                  static_cast<float>(k * (follows_window ? 1.0 : zoom_factor)),
                  follows_window ? 0.0 : -rotation};
    return view;
}

}  // namespace pelko::world
