// The pictures of the play controls: the joystick's base and knob, and the check and cross icons
// of the notices' buttons.
#include <cmath>

#include "Canvas.h"
#include "Pictures.h"

namespace robots {

using engine::Color;
using engine::Image;


Image JoystickBase(int size) {
    Canvas c(size, size);
    float s = static_cast<float>(size);
    Vec2 o(s * 0.5f, s * 0.5f);
    // Painted first and slightly lower, so that only its lower edge shows clearly as a shadow
    // beyond the disc.
    c.Fill(Circle(o + Vec2(0, -s * 0.012f), s * 0.47f), Color(0.1f, 0.15f, 0.35f, 0.22f));
    c.Fill(Circle(o, s * 0.46f), Color(1, 1, 1, 0.45f));
    c.Fill(Ring(o, s * 0.44f, s * 0.03f), Color(1, 1, 1, 0.95f));
    // Four chevrons show the ways it goes.
    for (int i = 0; i < 4; ++i) {
        // Quarter turns: right, up, left, down. At size 100 a tip lies 40 from the centre and its
        // base 33, reaching 7 to either side.
        float a = i * engine::Mathf::PI * 0.5f;
        Vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
        Vec2 tip = o + dir * (s * 0.4f);
        float k = s * 0.07f;
        c.Fill(Polygon({tip, tip - dir * k + side * k, tip - dir * k - side * k}), Color(1, 1, 1, 0.95f));
    }
    return c.image();
}

Image JoystickKnob(int size) {
    Canvas c(size, size);
    float s = static_cast<float>(size);
    Vec2 o(s * 0.5f, s * 0.5f);
    Color gold(1.0f, 0.72f, 0.15f, 1);
    c.Fill(Circle(o + Vec2(0, -s * 0.03f), s * 0.46f), Color(0.1f, 0.1f, 0.3f, 0.3f));
    c.Fill(Circle(o, s * 0.45f), Color(1, 1, 1, 1));
    // The gradient's rows match this circle's own extent, so the full range from gold to light
    // gold is used. The white disc of radius 0.45 shows around it as a rim.
    c.FillGradient(Circle(o, s * 0.39f), gold, Lighter(gold, 0.55f), o.y - s * 0.39f, o.y + s * 0.39f);
    c.Fill(Circle(o + Vec2(-s * 0.12f, s * 0.14f), s * 0.11f), Color(1, 1, 1, 0.55f));
    return c.image();
}

Image CheckIcon(int size) {
    Canvas c(size, size);
    float s = static_cast<float>(size);
    Color ink(1, 1, 1, 1);
    // y points up, so b, the lowest point, is the corner of the tick.
    Vec2 a(s * 0.2f, s * 0.52f), b(s * 0.42f, s * 0.28f), d(s * 0.8f, s * 0.74f);
    c.Fill(Union(Segment(a, b, s * 0.14f), Segment(b, d, s * 0.14f)), ink);
    return c.image();
}

Image CrossIcon(int size) {
    Canvas c(size, size);
    float s = static_cast<float>(size);
    Color ink(1, 1, 1, 1);
    // One union painted once, so the soft edges where the strokes meet are not blended twice.
    c.Fill(Union(Segment(Vec2(s * 0.24f, s * 0.24f), Vec2(s * 0.76f, s * 0.76f), s * 0.14f),
                 Segment(Vec2(s * 0.24f, s * 0.76f), Vec2(s * 0.76f, s * 0.24f), s * 0.14f)),
           ink);
    return c.image();
}

}  // namespace robots
