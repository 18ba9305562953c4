#pragma once

// The game's view of its world: which world point the window's centre
// shows, how large and how turned, and the logical size the game draws at.
// Until the game takes it over the camera follows the window: world
// positions are window pixels, and nothing is mapped at all.

#include "game/Transform.h"
#include "game/View.h"

namespace pelko::world {

struct Point {
    double x = 0.0, y = 0.0;
};

class Camera {
public:
    // The size the game sees as its screen: the logical size when there is
    // one, else the window's.
    struct Size {
        int width = 0, height = 0;
    };

    bool followsWindow() const { return follows_window; }
    // The world point at the screen's centre; the centre itself while the
    // camera follows the window.
    Point position(Size screen) const;
    double zoom() const { return zoom_factor; }
    double rotationDegrees() const { return rotation; }
    // Each takes the view over; the caller checks the values (finite, a
    // positive zoom). The others keep what they showed.
    void setPosition(Point point, Size screen);
    void setZoom(double zoom, Size screen);
    void setRotationDegrees(double degrees, Size screen);
    // Back to following the window.
    void reset();

    // 0 x 0 for none.
    void setLogicalSize(int width, int height) { logical = {width, height}; }
    bool hasLogicalSize() const { return logical.width > 0; }
    Size logicalSize() const { return logical; }
    // What the game sees as its screen in a window of `window`.
    Size screenSize(Size window) const { return hasLogicalSize() ? logical : window; }

    // Between the game's screen (window pixels, or logical ones) and its
    // world.
    Point screenToWorld(Point screen, Size screen_size) const;
    Point worldToScreen(Point world, Size screen_size) const;
    // From the window's pixels to the game's screen, through the
    // letterbox of a logical size.
    Point windowToScreen(Point window, Size window_size) const;

    // What the sprite pass applies in a window of `window`.
    game::View viewFor(Size window) const;

private:
    // The letterbox of the logical size in the window: its scale and where
    // its top left corner lies.
    struct Letterbox {
        double scale = 1.0, x = 0.0, y = 0.0;
    };
    Letterbox letterboxIn(Size window) const;
    void takeOver(Size screen);

    bool follows_window = true;
    Point centre;
    double zoom_factor = 1.0;
    double rotation = 0.0;
    Size logical;
};

}  // namespace pelko::world
