"""Reading pelko's window the way a person looks at it: colours, the menu
bar, window title bars, text (through tesseract) and the turtle with its
heading. Images are numpy arrays of (r, g, b) rows in window coordinates."""

import difflib
import io
import os
import re
import subprocess

import numpy
from PIL import Image

CLEAR_COLOUR = (35, 35, 50)
# Dear ImGui's dark style as it lands on the screen.
MENU_BAR = (36, 36, 36)
TITLE_ACTIVE = (41, 74, 122)
POPUP_BORDER = (65, 65, 75)
WINDOW_BG = (15, 15, 15)
# Where a dragged window would dock, over the clear colour.
DOCKING_PREVIEW = (48, 83, 134)

SPRITE_RECT = (100, 100, 400, 400)  # x, y, width, height


def near(image, colour, tolerance=2):
    """Mask of the pixels within `tolerance` of `colour` in every channel."""
    difference = numpy.abs(image.astype(numpy.int16) - numpy.array(colour, dtype=numpy.int16))
    return numpy.all(difference <= tolerance, axis=-1)


def runs(flags, min_gap=1):
    """[start, end) index ranges where flags is true; runs that are fewer
    than min_gap false entries apart are joined."""
    result = []
    for index in numpy.flatnonzero(flags):
        if result and index - result[-1][1] < min_gap:
            result[-1][1] = index + 1
        else:
            result.append([int(index), int(index) + 1])
    return [tuple(r) for r in result]


# --- text ------------------------------------------------------------------

def read_text(image, single_line=False):
    """What tesseract reads in the image: light UI text on a dark ground,
    turned dark on light and enlarged, as OCR likes it."""
    grey = Image.fromarray(image).convert("L")
    grey = Image.eval(grey, lambda value: 255 - value)
    grey = grey.resize((grey.width * 3, grey.height * 3), Image.LANCZOS)
    framed = Image.new("L", (grey.width + 40, grey.height + 40), 255)
    framed.paste(grey, (20, 20))
    png = io.BytesIO()
    framed.save(png, format="PNG")
    # One thread: tesseract's own threads only slow it down on a busy machine.
    environment = dict(os.environ, OMP_THREAD_LIMIT="1")
    result = subprocess.run(
        ["tesseract", "stdin", "stdout", "--psm", "7" if single_line else "6"], env=environment,
        input=png.getvalue(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True, timeout=30)
    return result.stdout.decode("utf-8", "replace").strip()


def _squeeze(text):
    return re.sub(r"\s+", " ", text).strip()


def similarity(read, expected):
    """How closely OCR output matches a text, 0 to 1, blanks folded."""
    return difflib.SequenceMatcher(None, _squeeze(read), _squeeze(expected)).ratio()


def reads_as(read, expected, threshold=0.85):
    return similarity(read, expected) >= threshold


# --- layout ------------------------------------------------------------------

def menu_bar_height(image):
    """Height of the menu bar along the top, its border lines included: the
    rows down to the first one that is not mostly the bar's colour."""
    share = near(image, MENU_BAR, 1).mean(axis=1)
    top = 0
    while top < 3 and share[top] <= 0.6:
        top += 1
    bottom = top
    while bottom < image.shape[0] and share[bottom] > 0.6:
        bottom += 1
    if bottom == top:
        return 0
    # A border line of another grey may close the bar.
    if bottom < image.shape[0] and near(image[bottom], CLEAR_COLOUR, 2).mean() < 0.5:
        bottom += 1
    return bottom


def menu_labels(image, bar_height):
    """[x0, x1) column ranges of the words in the menu bar, left to right."""
    bar = image[:bar_height]
    text = numpy.any(bar.max(axis=-1) > 150, axis=0)
    # Letters of a word stand a pixel or two apart, menus a word space.
    return runs(text, min_gap=max(4, bar_height // 3))


def active_title_bar(image):
    """(x0, y0, x1, y1) of the focused window's title bar, or None."""
    mask = near(image, TITLE_ACTIVE)
    rows = runs(mask.sum(axis=1) >= 40)
    if not rows:
        return None
    y0, y1 = max(rows, key=lambda r: r[1] - r[0])
    if y1 - y0 < 10:
        return None
    columns = runs(mask[y0:y1].any(axis=0), min_gap=30)
    x0, x1 = max(columns, key=lambda c: c[1] - c[0])
    return x0, y0, x1, y1


def close_button(title):
    """Centre of the close button at the right end of a title bar."""
    x0, y0, x1, y1 = title
    height = y1 - y0
    return x1 - height // 2 - 1, y0 + height // 2


def menu_popup(image, bar_height, label):
    """(x0, y0, x1, y1) of the menu popup that hangs below a menu label,
    inside its border, or None while none is open."""
    border = near(image, POPUP_BORDER, 2)
    x = (label[0] + label[1]) // 2
    # The popup's top border lies right below the bar, under its label.
    for top in range(bar_height - 1, min(bar_height + 4, image.shape[0])):
        if border[top, x]:
            break
    else:
        return None
    row = border[top]
    left = x
    while left > 0 and row[left - 1]:
        left -= 1
    right = x
    while right + 1 < row.shape[0] and row[right + 1]:
        right += 1
    if right - left < 40:
        return None
    column = border[top + 1:, left]
    depth = 0
    while depth < column.shape[0] and column[depth]:
        depth += 1
    bottom = top + depth
    if depth < 20 or not border[bottom, left + 1:right].mean() > 0.9:
        return None
    return left + 1, top + 1, right, bottom


def docked_on_the_left(image, bar_height):
    """Width of a window docked along the left edge, under the menu bar
    down to the bottom, or None: along a row near the bottom its background
    runs from the left edge, then, past the dock's separator, the clear
    colour runs to the right edge; a column near the left edge is its
    background from below its widgets to the bottom."""
    row = image[-20]
    background = near(row, WINDOW_BG, 1)
    width = 0
    while width < row.shape[0] and background[width]:
        width += 1
    if width < 100 or near(row[width + 4:], CLEAR_COLOUR, 1).mean() < 0.99:
        return None
    if near(image[bar_height + 200:, 4], WINDOW_BG, 1).mean() < 0.99:
        return None
    return width


def text_lines(image):
    """[y0, y1) row ranges holding light text, top to bottom."""
    light = numpy.any(image.max(axis=-1) > 150, axis=1)
    return runs(light, min_gap=2)


# --- the turtle --------------------------------------------------------------

def _turtle_classes(rgb, alpha=None):
    """Masks of the turtle's greens and of its yellow head."""
    r, g, b = (rgb[..., i].astype(numpy.int16) for i in range(3))
    green = (g > r + 15) & (g > b + 15)
    yellow = (r > 150) & (g > 120) & (b < 110) & (r > b + 80)
    if alpha is not None:
        green &= alpha > 128
        yellow &= alpha > 128
    return green, yellow


class TurtleMatcher:
    """Tells whether the turtle sprite is on screen and how far it is
    turned, by comparing the screen with the image rotated in 45 degree
    steps. Pixels hidden by UI windows are left out of the comparison."""

    STEPS = 8

    def __init__(self, sprite_png):
        x, y, width, height = SPRITE_RECT
        sprite = Image.open(sprite_png).convert("RGBA").resize((width, height), Image.BILINEAR)
        self._templates = []
        for step in range(self.STEPS):
            # PIL turns counter-clockwise on the screen for positive angles.
            turned = numpy.array(sprite.rotate(45 * step, resample=Image.BILINEAR))
            green, yellow = _turtle_classes(turned[..., :3], turned[..., 3])
            self._templates.append(green | yellow)

    def look(self, window_image):
        """(step, score, visible share) of the best matching heading, with
        step counted in 45 degree turns counter-clockwise, or (None, 0,
        share) when no turtle colour is visible in the sprite's place."""
        x, y, width, height = SPRITE_RECT
        region = window_image[y:y + height, x:x + width]
        green, yellow = _turtle_classes(region)
        turtle = green | yellow
        visible = turtle | near(region, CLEAR_COLOUR, 3)
        share = float(visible.mean())
        if turtle.sum() < 0.01 * turtle.size:
            return None, 0.0, share
        best = (None, 0.0)
        for step, template in enumerate(self._templates):
            expected = template & visible
            union = (expected | turtle).sum()
            score = float((expected & turtle).sum() / union) if union else 0.0
            if score > best[1]:
                best = (step, score)
        return best[0], best[1], share

    @staticmethod
    def stray_turtle_pixels(window_image, margin=4):
        """Turtle-coloured pixels around the sprite's rectangle, where none
        belong."""
        x, y, width, height = SPRITE_RECT
        area = window_image[max(0, y - 90):y + height + 90, max(0, x - 90):x + width + 90].copy()
        ox, oy = x - max(0, x - 90), y - max(0, y - 90)
        area[oy - margin:oy + height + margin, ox - margin:ox + width + margin] = CLEAR_COLOUR
        green, yellow = _turtle_classes(area)
        return int((green | yellow).sum())
