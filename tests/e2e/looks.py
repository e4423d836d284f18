"""What a person reads off a screenshot without reading letters: where the
ink of a text runs, whether a control's text is dark (enabled) or grey, where
a frame's line is, and whether the first figure of a number is one with a
closed loop (a 6) or one without (a 3 or a 5)."""

from xsession import luminance

INK = 110        # darker than this is the ink of enabled text
PAPER_STEP = 12  # a pixel this far from the background is part of a drawing


def ink_columns(image, rect, threshold=INK):
    """The x coordinates (root) within rect that hold dark ink."""
    x, y, w, h = rect
    columns = []
    for i in range(max(x, image.x), min(x + w, image.x + image.width)):
        for j in range(max(y, image.y), min(y + h, image.y + image.height)):
            if luminance(image.pixel(i, j)) < threshold:
                columns.append(i)
                break
    return columns


def ink_extent(image, rect, threshold=INK):
    """(first, last) column of dark ink within rect, or None."""
    columns = ink_columns(image, rect, threshold)
    return (columns[0], columns[-1]) if columns else None


def darkest(image, rect):
    x, y, w, h = rect
    return min(luminance(image.pixel(i, j)) for i in range(x, x + w) for j in range(y, y + h))


def shows_enabled_text(image, rect):
    """An enabled control's caption is drawn in dark ink, a disabled one's in grey."""
    return darkest(image, rect) < INK


def background(image, x, y):
    return luminance(image.pixel(x, y))


def first_row_off_background(image, x, top, bottom, paper):
    """The first row from top down at column x that differs from the paper."""
    for y in range(top, bottom):
        if abs(luminance(image.pixel(x, y)) - paper) > PAPER_STEP:
            return y
    return None


def first_white_row(image, x, top, bottom, minimum=250):
    for y in range(top, bottom):
        if luminance(image.pixel(x, y)) >= minimum:
            return y
    return None


def glyphs(image, rect, threshold=140):
    """Splits the ink within rect into glyphs (runs of inked columns) and
    returns each as a set of (x, y) ink pixels."""
    x, y, w, h = rect
    found, current = [], set()
    for i in range(x, x + w):
        column = {(i, j) for j in range(y, y + h) if luminance(image.pixel(i, j)) < threshold}
        if column:
            current |= column
        elif current:
            found.append(current)
            current = set()
    if current:
        found.append(current)
    return found


def has_closed_loop(ink):
    """Whether the glyph encloses paper: a 0, 6, 8 or 9 does, a 3 or 5 not."""
    if not ink:
        return False
    xs = [p[0] for p in ink]
    ys = [p[1] for p in ink]
    x0, x1, y0, y1 = min(xs) - 1, max(xs) + 1, min(ys) - 1, max(ys) + 1
    # Flood the paper from outside the glyph's box; paper left unflooded is a loop.
    outside = set()
    todo = [(x0, y0)]
    while todo:
        p = todo.pop()
        if p in outside or p in ink or not (x0 <= p[0] <= x1 and y0 <= p[1] <= y1):
            continue
        outside.add(p)
        todo.extend([(p[0] + 1, p[1]), (p[0] - 1, p[1]), (p[0], p[1] + 1), (p[0], p[1] - 1)])
    box = (x1 - x0 + 1) * (y1 - y0 + 1)
    return box - len(outside) - len(ink) > 0
