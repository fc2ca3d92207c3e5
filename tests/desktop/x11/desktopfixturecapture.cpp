// SPDX-License-Identifier: GPL-3.0-or-later
// What the fixture reads back from the X server: where the window is, its
// pixels and its shape.
#include "desktopfixture.h"

#include "xcbreply.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <utility>

// Reads the window's place, pixels and shape from the server afresh on each call and caches none
// of it. Places are in root coordinates, so captureWindow() can hand windowGeometry() straight to
// capture(), which reads the root window; the shape rectangles alone are relative to the program's
// window. The variants that wait repeat these reads through waitUntil() and return the last result
// even when time runs out.
QRect DesktopFixture::windowGeometry() const
{
    if (!m_window)
        return {};
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_window), nullptr));
    // The geometry reply places a window relative to its parent, which may be a frame, so the
    // window's own corner is translated to the root instead.
    XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, m_window, m_root, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QRect DesktopFixture::windowGeometryOnceAt(const QRect &expected, int timeoutMs) const
{
    QRect last;
    waitUntil([&] { return (last = windowGeometry()) == expected; }, timeoutMs);
    return last;
}

QRect DesktopFixture::frameGeometry() const
{
    if (!m_window)
        return {};
    std::uint32_t frame = m_window;
    while (true) {
        XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, frame), nullptr));
        // Climbs until the parent is the root: from a client through a wrapper to the frame. As a
        // child of the root, the frame has its position in root coordinates already, with no
        // translation.
        if (!tree || tree->parent == m_root || tree->parent == XCB_NONE)
            break;
        frame = tree->parent;
    }
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, frame), nullptr));
    if (!geometry)
        return {};
    return QRect(geometry->x, geometry->y, geometry->width, geometry->height);
}

QImage DesktopFixture::capture(const QRect &area) const
{
    XcbReply<xcb_get_geometry_reply_t> rootGeometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_root), nullptr));
    if (!rootGeometry)
        return {};
    const QRect screen(0, 0, rootGeometry->width, rootGeometry->height);
    // A null rectangle stands for the whole screen; others are clipped to it, as the server
    // refuses an area outside. 100 by 50 at -10,0 becomes 90 by 50 at 0,0, so the picture's first
    // pixel is then the clipped corner.
    const QRect rect = area.isNull() ? screen : (area & screen);
    if (rect.isEmpty())
        return {};
    XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, std::int16_t(rect.x()),
                      std::int16_t(rect.y()), std::uint16_t(rect.width()),
                      std::uint16_t(rect.height()), ~0u),
        nullptr));
    if (!reply || reply->depth != 24)
        return {};
    // Depth 24 at 32 bits per pixel, little-endian: the layout of RGB32.
    const auto *data = xcb_get_image_data(reply.value);
    const int length = xcb_get_image_data_length(reply.value);
    // QImage trusts the size it is given, so a short reply must stop here: 1280 by 800 needs
    // 4096000 bytes.
    if (length < rect.width() * rect.height() * 4)
        return {};
    QImage image(data, rect.width(), rect.height(), rect.width() * 4, QImage::Format_RGB32);
    // The image above only borrows the reply's bytes; the copy gives the caller pixels that do not
    // depend on the reply.
    return image.copy();
}

QImage DesktopFixture::captureWindow() const
{
    return capture(windowGeometry());
}

QImage DesktopFixture::settledCaptureWindow(int timeoutMs) const
{
    QImage last = captureWindow(), next;
    waitUntil(
        [&] {
            next = captureWindow();
            // Compares the picture before with the new one while storing the new one, so each
            // round tests neighbouring pictures, not the first against all later ones.
            return std::exchange(last, next) == next;
        },
        timeoutMs);
    return last;
}

// A window with no shape of its own yields one rectangle covering it. An empty list therefore
// means no window, no reply or an empty shape.
QList<QRect> DesktopFixture::shapeRectangles() const
{
    QList<QRect> rectangles;
    if (!m_window)
        return rectangles;
    XcbReply<xcb_shape_get_rectangles_reply_t> reply(xcb_shape_get_rectangles_reply(
        m_connection, xcb_shape_get_rectangles(m_connection, m_window, XCB_SHAPE_SK_BOUNDING),
        nullptr));
    if (!reply)
        return rectangles;
    const xcb_rectangle_t *rects = xcb_shape_get_rectangles_rectangles(reply.value);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.value); ++i)
        rectangles.append(QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height));
    return rectangles;
}
