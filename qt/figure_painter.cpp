/*
 * Draws an explain::Figure with a QPainter, for the screen or for print. PlaceFigure fits the
 * figure into a target rectangle, keeping its proportions and centring it. PaintFigure then draws
 * each shape that explain::Shown lets through for the selected step, and then the selection's
 * shapes on top. Each shape is drawn by Draw, which turns figure units into pixels through the
 * place's scale and origin.
 */
#include "figure_painter.h"

#include <QPainterPath>
#include <QPolygonF>

namespace zelvane {
namespace {

using explain::Ink;
using explain::Shape;
using explain::ShapeKind;

// An ink of kNone leaves the pen or brush off. Stroke widths, radii and text sizes are in figure
// units and are multiplied by the place's scale.
void Draw(QPainter& painter, const explain::Figure& figure, const FigurePlace& place, const Shape& s, bool print) {
    const double k = place.scale;
    painter.setPen(s.stroke == Ink::kNone ? QPen(Qt::NoPen) : QPen(ColourOf(s.stroke, print), s.width * k, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.setBrush(s.fill == Ink::kNone ? QBrush(Qt::NoBrush) : QBrush(ColourOf(s.fill, print)));
    switch (s.kind) {
        case ShapeKind::kCircle:
            painter.drawEllipse(place.ToScreen(s.at), s.radius * k, s.radius * k);
            break;
        case ShapeKind::kLine:
            painter.drawLine(place.ToScreen(s.at), place.ToScreen(s.to));
            break;
        case ShapeKind::kPolygon:
        case ShapeKind::kPolyline: {
            QPolygonF polygon;
            // A polygon or polyline is the run of count points in figure.points that starts at
            // index first.
            for (std::size_t i = s.first; i < s.first + s.count; ++i) {
                polygon << place.ToScreen(figure.points[i]);
            }
            if (s.kind == ShapeKind::kPolygon) {
                painter.drawPolygon(polygon);
            } else {
                painter.drawPolyline(polygon);
            }
            break;
        }
        case ShapeKind::kArc: {
            // Qt's angles run counter-clockwise, in sixteenths of a degree.
            const QPointF c = place.ToScreen(s.at);
            const double r = s.radius * k;
            painter.setBrush(Qt::NoBrush);
            // Angles are negated and multiplied by 16. A start of 90 becomes -1440, which is a
            // quarter turn clockwise from three o'clock.
            painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), static_cast<int>(-s.start * 16),
                            static_cast<int>(-s.sweep * 16));
            break;
        }
        case ShapeKind::kText: {
            QFont font = painter.font();
            // Rounded to the nearest pixel, with a floor of 1. A size of 12 at scale 0.55 gives
            // 7.1, so the font is 7 px.
            font.setPixelSize(std::max(1, static_cast<int>(s.size * k + 0.5)));
            font.setBold(s.bold);
            painter.setFont(font);
            painter.setPen(ColourOf(s.stroke, print));
            const QPointF at = place.ToScreen(s.at);
            // The box is very wide and twice the text's height, so the text is not clipped. Its
            // left edge, right edge or centre sits on the point, and it is centred vertically on
            // the point.
            const double wide = 4000;
            const double high = s.size * k * 2;
            const QRectF box = s.align == explain::Align::kLeft    ? QRectF(at.x(), at.y() - high / 2, wide, high)
                               : s.align == explain::Align::kRight ? QRectF(at.x() - wide, at.y() - high / 2, wide, high)
                                                                   : QRectF(at.x() - wide / 2, at.y() - high / 2, wide, high);
            const Qt::Alignment align = s.align == explain::Align::kLeft    ? Qt::AlignLeft
                                        : s.align == explain::Align::kRight ? Qt::AlignRight
                                                                            : Qt::AlignHCenter;
            painter.drawText(box, align | Qt::AlignVCenter, QString::fromStdString(s.text));
            break;
        }
    }
}

}  // namespace

QColor ColourOf(Ink ink, bool print) {
    const explain::Rgb rgb = explain::Colour(ink, print);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

FigurePlace PlaceFigure(const explain::Figure& figure, const QRectF& target) {
    FigurePlace place;
    // A figure with no positive width or height gets a default place rather than a division by
    // zero.
    if (figure.width <= 0 || figure.height <= 0) {
        return place;
    }
    // A 200×100 figure in a 400×400 target gets scale min(2, 4) = 2 and origin (200,200) −
    // (200,100) = (0,100).
    place.scale = std::min(target.width() / figure.width, target.height() / figure.height);
    place.origin = target.center() - QPointF(figure.width, figure.height) * place.scale / 2;
    return place;
}

void PaintFigure(QPainter& painter, const explain::Figure& figure, const FigurePlace& place, std::size_t selected,
                 const std::vector<explain::Shape>& selection, bool print) {
    // Saving and restoring keeps the hints, pen, brush and font set here from reaching the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Shape& shape : figure.shapes) {
        if (explain::Shown(shape, selected)) {
            Draw(painter, figure, place, shape, print);
        }
    }
    // The selection is drawn last so it lies over the figure, and it is drawn whether or not Shown
    // would allow it.
    for (const Shape& shape : selection) {
        Draw(painter, figure, place, shape, print);
    }
    painter.restore();
}

}  // namespace zelvane
