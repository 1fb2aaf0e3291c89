// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The placement rules give the same doubles on every processor: each product
// and each sum rounded on its own, as written, never a multiplication fused
// with the following addition (which aarch64 compilers emit unless told not
// to, -ffp-contract=off in CMakeLists.txt). The expected values were computed
// once outside the program, with Python's double arithmetic one operation at
// a time in the order of the rules, and are compared bit for bit.
//
// Every multiply-add of every rule and coordinate has at least one row whose
// value a fused multiply-add there alone would change, so that fusing any
// single one fails here: tests/tools/fused_rounding_rows.py models each
// fusion (the exact a * b + c rounded once), lists which rows catch which,
// and finds inputs for new ones. The orbit ellipse rule has no multiply-add.

#include "ExactNumbers.h"
#include "scene/Placement.h"

#include <QTest>


namespace {

enum class View { Load, Turned, Far, Design };

// Which form of a rule is evaluated: the still picture's, from the view as it
// stands, or the animation step's, from the frame frozen when the step began.
enum class Form { Still, Step };

struct Expected
{
    double x;
    double y;
};

// Four views in twips: as loaded on a 1024 x 700 pixel drawing area; zoomed,
// tilted and panned; the whole system in a wider area, tilted far toward the
// side, with a unit length that single precision rounds (8000 / 3); and the
// view the commands reach on the 750 x 539 pixel drawing area the window is
// designed for: shrunk twice (F2), tilted twelve steps toward the side (F5),
// panned left and up once (a sixth of the unit length each, which single
// precision rounds, as it does the centre's x plus the pan).
ViewState viewOf(View which)
{
    ViewState view;
    view.pi = 3.1415926536;
    switch (which) {
    case View::Load:
        view.zoom = 0.5;
        view.tilt = 1;
        view.centerX = 7680;
        view.centerY = 5250;
        view.unitLength = 3500;
        break;
    case View::Turned:
        view.zoom = 0.605;
        view.tilt = 0.7;
        view.centerX = 7680;
        view.centerY = 5250;
        view.unitLength = 3500;
        view.panX = -1200;
        view.panY = 900;
        break;
    case View::Far:
        view.zoom = 0.05;
        view.tilt = 0.3;
        view.centerX = 9600;
        view.centerY = 4000;
        view.unitLength = 0x1.4d5556p+11f;
        view.panX = 450;
        view.panY = -337.5;
        break;
    case View::Design:
        view.zoom = 0x1.a723f789854a0p-2; // 0.5 / 1.1 / 1.1
        view.tilt = 0x1.d70a3d70a3d69p-2; // 1 - 0.045, twelve times over: 0.46 - 4e-16
        view.centerX = 5625;
        view.centerY = 4042.5;
        view.unitLength = 2695;
        view.panX = -0x1.c12aaap+8f; // 2695 / 6 in single precision
        view.panY = -0x1.c12aaap+8;
        break;
    }
    view.plutoPhase = view.tilt * view.pi / 2;
    return view;
}

} // namespace

Q_DECLARE_METATYPE(View)
Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(Planet)

namespace {

// One row for each form of the planets' rule.
void addPlanetRows(const char *name, View view, double R, double angle, Expected still, Expected step)
{
    QTest::addRow("%s, still", name) << Form::Still << view << R << angle << still.x << still.y;
    QTest::addRow("%s, step", name) << Form::Step << view << R << angle << step.x << step.y;
}

// One row for each form of Pluto's rule.
void addPlutoRows(const char *name, View view, double theta, Expected still, Expected step)
{
    QTest::addRow("%s, still", name) << Form::Still << view << theta << still.x << still.y;
    QTest::addRow("%s, step", name) << Form::Step << view << theta << step.x << step.y;
}

// The same where both forms give the same point.
void addPlutoRows(const char *name, View view, double theta, Expected both)
{
    addPlutoRows(name, view, theta, both, both);
}

// A place as the surface receives it, in single precision.
struct ExpectedPlace
{
    float x;
    float y;
};

// One row for each form of a planet's place at time t.
void addPlaceRows(const char *name, Planet planet, double t, ExpectedPlace still, ExpectedPlace step)
{
    QTest::addRow("%s, still", name) << Form::Still << planet << t << still.x << still.y;
    QTest::addRow("%s, step", name) << Form::Step << planet << t << step.x << step.y;
}

} // namespace

class ArithmeticTest : public QObject
{
    Q_OBJECT

private slots:
    void planetPosition_data();
    void planetPosition();
    void plutoPosition_data();
    void plutoPosition();
    void beltPoint_data();
    void beltPoint();
    void orbitEllipse_data();
    void orbitEllipse();
    void planetPlace_data();
    void planetPlace();
};

void ArithmeticTest::planetPosition_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<View>("view");
    QTest::addColumn<double>("R");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // The step's frame multiplies R by zoom * unitLength, a different rounding
    // from the still picture's (R * zoom) * unitLength: some rows differ
    // between the two forms in the last bit (Jupiter turned and far).
    addPlanetRows("load: Earth at 0.84", View::Load, 1.02, 0.84,
                  {0x1.153b5e80cfd9dp+13, 0x1.9b3301ebeff40p+12}, {0x1.153b5e80cfd9dp+13, 0x1.9b3301ebeff40p+12});
    addPlanetRows("load: Neptune at 5.2239", View::Load, 29.95, 5.2239,
                  {0x1.046f5b945361ep+15, -0x1.3c0c03d22f53cp+15}, {0x1.046f5b945361ep+15, -0x1.3c0c03d22f53cp+15});
    addPlanetRows("load: Jupiter at 2.0", View::Load, 5.61, 2.0,
                  {0x1.c14f4f510ab37p+11, 0x1.bb08384b8e44cp+13}, {0x1.c14f4f510ab37p+11, 0x1.bb08384b8e44cp+13});
    addPlanetRows("load: Mercury at 7.31", View::Load, 0.31, 7.31,
                  {0x1.f18c4ed05af57p+12, 0x1.652315636862cp+12}, {0x1.f18c4ed05af57p+12, 0x1.652315636862cp+12});
    addPlanetRows("turned: Earth at 0.84", View::Turned, 1.02, 0.84,
                  {0x1.ef19e9d15328cp+12, 0x1.c6bd27c588efap+12}, {0x1.ef19e9d15328cp+12, 0x1.c6bd27c588efap+12});
    addPlanetRows("turned: Neptune at 5.2239", View::Turned, 29.95, 5.2239,
                  {0x1.2526be2bcb4afp+15, -0x1.fcc52d6284656p+14}, {0x1.2526be2bcb4afp+15, -0x1.fcc52d6284656p+14});
    addPlanetRows("turned: Jupiter at 2.0", View::Turned, 5.61, 2.0,
                  {0x1.802135b4c2db4p+10, 0x1.ac7989cb427c4p+13}, {0x1.802135b4c2db0p+10, 0x1.ac7989cb427c4p+13});
    addPlanetRows("turned: Mercury at 7.31", View::Turned, 0.31, 7.31,
                  {0x1.aa3bb148e8f0bp+12, 0x1.98f2bd61411e7p+12}, {0x1.aa3bb148e8f0bp+12, 0x1.98f2bd61411e7p+12});
    addPlanetRows("far: Earth at 0.84", View::Far, 1.02, 0.84,
                  {0x1.3ce633177505ap+13, 0x1.cd9c34c21fd8fp+11}, {0x1.3ce633177505ap+13, 0x1.cd9c34c21fd8fp+11});
    addPlanetRows("far: Neptune at 5.2239", View::Far, 29.95, 5.2239,
                  {0x1.7725bf626c210p+13, 0x1.473ac83738f79p+11}, {0x1.7725bf626c210p+13, 0x1.473ac83738f79p+11});
    addPlanetRows("far: Jupiter at 2.0", View::Far, 5.61, 2.0,
                  {0x1.3055c6fa20076p+13, 0x1.e3517bb07e1d4p+11}, {0x1.3055c6fa20076p+13, 0x1.e3517bb07e1d3p+11});
    addPlanetRows("far: Mercury at 7.31", View::Far, 0.31, 7.31,
                  {0x1.3abb22b2f23f9p+13, 0x1.cb238619b4123p+11}, {0x1.3abb22b2f23f9p+13, 0x1.cb238619b4123p+11});
    // Fused there alone, each of the four multiply-adds of the two forms
    // changes this row's x or y by one unit in the last place. Neptune's
    // angle t / 6.7 at the animation's time 0.1 + 25 * 0.05, summed step by
    // step (1.3500000000000005).
    addPlanetRows("design: Neptune at t = 1.35", View::Design, 29.95, 0x1.9ca81e9131ac2p-3,
                  {0x1.27bcefd8142fep+15, 0x1.a07dedec0a662p+12}, {0x1.27bcefec142fep+15, 0x1.a07dedec0a662p+12});
}

void ArithmeticTest::planetPosition()
{
    QFETCH(Form, form);
    QFETCH(View, view);
    QFETCH(double, R);
    QFETCH(double, angle);
    QFETCH(double, x);
    QFETCH(double, y);
    const ViewState frozen = viewOf(view);
    const PlacementPoint p = form == Form::Still
                                 ? planetPositionInDouble(R, angle, frozen)
                                 : planetPositionInStepInDouble(R, angle, StepFrame::of(frozen), frozen.tilt);
    COMPARE_EXACTLY(p.x, x);
    COMPARE_EXACTLY(p.y, y);
}

void ArithmeticTest::plutoPosition_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<View>("view");
    QTest::addColumn<double>("theta");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // The step's centre is the view's, summed once in single precision: for
    // the first three views the same doubles as the still picture's.
    addPlutoRows("load: at 0.3", View::Load, 0.3, {0x1.ee055d4f7ab1dp+15, -0x1.40c67c9ee9912p+13});
    addPlutoRows("load: at 4.1", View::Load, 4.1, {-0x1.88b054e6f6042p+14, 0x1.78a318bed8723p+15});
    addPlutoRows("load: at 5.9", View::Load, 5.9, {0x1.e173c23d8058ap+15, 0x1.84ba198042c87p+14});
    addPlutoRows("turned: at 0.3", View::Turned, 0.3, {0x1.1f58868867ab9p+16, 0x1.c14730ed85295p+13});
    addPlutoRows("turned: at 4.1", View::Turned, 4.1, {-0x1.04a685492be13p+15, 0x1.c13a8cc620fdcp+14});
    addPlutoRows("turned: at 5.9", View::Turned, 5.9, {0x1.17bddfc15e4a1p+16, 0x1.4c835cbe077d8p+15});
    addPlutoRows("far: at 0.3", View::Far, 0.3, {0x1.cd1fd86efb92ap+13, 0x1.33c810304f0cap+12});
    addPlutoRows("far: at 4.1", View::Far, 4.1, {0x1.f5746497001fbp+12, 0x1.aadccc3ffa18fp+11});
    addPlutoRows("far: at 5.9", View::Far, 5.9, {0x1.c94b3de3e2a79p+13, 0x1.527ae72bb686bp+12});
    // Fused there alone, each of the eight multiply-adds (either product of
    // x with the sum, tilt * 0.8 + 0.2, and the orbit term of y with the
    // sum, in both forms) changes this row's x or y. Pluto's angle
    // Pi * 2 - t / 7.2 at the animation's time 0.1 + 192 * 0.05, summed step
    // by step (9.700000000000003). The centre's x rounds in single precision
    // in the step, so the forms differ.
    addPlutoRows("design: at t = 9.7", View::Design, 0x1.3be6d1b60f8a7p+2,
                 {0x1.a8758eb206352p+13, 0x1.28a922b6dd80ap+14}, {0x1.a8758f0606352p+13, 0x1.28a922b6dd80ap+14});
}

void ArithmeticTest::plutoPosition()
{
    QFETCH(Form, form);
    QFETCH(View, view);
    QFETCH(double, theta);
    QFETCH(double, x);
    QFETCH(double, y);
    const ViewState frozen = viewOf(view);
    const PlacementPoint p = form == Form::Still ? plutoPositionInDouble(theta, frozen)
                                                 : plutoPositionInStepInDouble(theta, StepFrame::of(frozen), frozen);
    COMPARE_EXACTLY(p.x, x);
    COMPARE_EXACTLY(p.y, y);
}

void ArithmeticTest::beltPoint_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<float>("horizontal");
    QTest::addColumn<float>("vertical");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("load: 3.25 x 3.875 at 1.3") << View::Load << 3.25f << 3.875f << 1.3 << 0x1.1f8b325b16f78p+13 << 0x1.704108143e313p+13;
    QTest::newRow("load: 3.7 x 3.1 at 4.4") << View::Load << 3.7f << 3.1f << 4.4 << 0x1.63a0507356420p+12 << 0x1.5e3c525e9e680p+6;
    QTest::newRow("load: 3.999 x 3.001 at 2.9") << View::Load << 3.999f << 3.001f << 2.9 << 0x1.ba7ef68008310p+9 << 0x1.96a7a463eb791p+12;
    QTest::newRow("turned: 3.25 x 3.875 at 1.3") << View::Turned << 3.25f << 3.875f << 1.3 << 0x1.040725e3fa828p+13 << 0x1.6d2341fa9e261p+13;
    QTest::newRow("turned: 3.7 x 3.1 at 4.4") << View::Turned << 3.7f << 3.1f << 4.4 << 0x1.fd03f5e3ea580p+11 << 0x1.bc5a64ae3160cp+10;
    QTest::newRow("turned: 3.999 x 3.001 at 2.9") << View::Turned << 3.999f << 3.001f << 2.9 << -0x1.b37d6d6d6baf0p+10 << 0x1.c2e3c8ef418ecp+12;
    QTest::newRow("far: 3.25 x 3.875 at 1.3") << View::Far << 3.25f << 3.875f << 1.3 << 0x1.3daf544d0fbe1p+13 << 0x1.dc7b3fadc9530p+11;
    QTest::newRow("far: 3.7 x 3.1 at 4.4") << View::Far << 3.7f << 3.1f << 4.4 << 0x1.35530f3eeb980p+13 << 0x1.bb100b0032178p+11;
    QTest::newRow("far: 3.999 x 3.001 at 2.9") << View::Far << 3.999f << 3.001f << 2.9 << 0x1.29e247d8a1893p+13 << 0x1.cd67060f2ed60p+11;
}

void ArithmeticTest::beltPoint()
{
    QFETCH(View, view);
    QFETCH(float, horizontal);
    QFETCH(float, vertical);
    QFETCH(double, angle);
    QFETCH(double, x);
    QFETCH(double, y);
    const PlacementPoint p = beltPointInDouble(horizontal, vertical, angle, viewOf(view));
    COMPARE_EXACTLY(p.x, x);
    COMPARE_EXACTLY(p.y, y);
}

void ArithmeticTest::orbitEllipse_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<double>("R");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("radius");
    QTest::addColumn<float>("aspect");
    QTest::newRow("load: 0.11") << View::Load << 0.11 << 0x1.e000000000000p+12f << 0x1.4820000000000p+12f << 0x1.8100000000000p+7f << 0x1.0000000000000p+0f;
    QTest::newRow("load: 1.02") << View::Load << 1.02 << 0x1.e000000000000p+12f << 0x1.4820000000000p+12f << 0x1.be40000000000p+10f << 0x1.0000000000000p+0f;
    QTest::newRow("load: 29.95") << View::Load << 29.95 << 0x1.e000000000000p+12f << 0x1.4820000000000p+12f << 0x1.9979000000000p+15f << 0x1.0000000000000p+0f;
    QTest::newRow("turned: 0.11") << View::Turned << 0.11 << 0x1.9500000000000p+12f << 0x1.8060000000000p+12f << 0x1.d1d99a0000000p+7f << 0x1.6666660000000p-1f;
    QTest::newRow("turned: 1.02") << View::Turned << 1.02 << 0x1.9500000000000p+12f << 0x1.8060000000000p+12f << 0x1.0dfb340000000p+11f << 0x1.6666660000000p-1f;
    QTest::newRow("turned: 29.95") << View::Turned << 29.95 << 0x1.9500000000000p+12f << 0x1.8060000000000p+12f << 0x1.ef76400000000p+15f << 0x1.6666660000000p-1f;
    QTest::newRow("far: 0.11") << View::Far << 0.11 << 0x1.3a10000000000p+13f << 0x1.c9d0000000000p+11f << 0x1.d555560000000p+3f << 0x1.3333340000000p-2f;
    QTest::newRow("far: 1.02") << View::Far << 1.02 << 0x1.3a10000000000p+13f << 0x1.c9d0000000000p+11f << 0x1.1000000000000p+7f << 0x1.3333340000000p-2f;
    QTest::newRow("far: 29.95") << View::Far << 29.95 << 0x1.3a10000000000p+13f << 0x1.c9d0000000000p+11f << 0x1.f32aac0000000p+11f << 0x1.3333340000000p-2f;
}

void ArithmeticTest::orbitEllipse()
{
    QFETCH(View, view);
    QFETCH(double, R);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, radius);
    QFETCH(float, aspect);
    const OrbitEllipse e = ::orbitEllipse(R, viewOf(view));
    COMPARE_EXACTLY(e.x, x);
    COMPARE_EXACTLY(e.y, y);
    COMPARE_EXACTLY(e.radius, radius);
    COMPARE_EXACTLY(e.aspect, aspect);
}

void ArithmeticTest::planetPlace_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<Planet>("planet");
    QTest::addColumn<double>("t");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    // Each planet of the table at a time of the animation's grid (0.1, then
    // 0.05 added step by step) at which the still rule and the step rule put
    // it on different single-precision places in the design view: a body
    // placed by the other form's rule fails, as does a wrong angle or Pluto
    // placed on a circular orbit. The step's place is the animation's.
    addPlaceRows("Mercury at t = 0.25", Mercury, 0x1.0000000000000p-2,
                 {0x1.4dc11a0000000p+12f, 0x1.d2a0860000000p+11f}, {0x1.4dc11c0000000p+12f, 0x1.d2a0860000000p+11f});
    addPlaceRows("Venus at t = 0.15", Venus, 0x1.3333333333334p-3,
                 {0x1.7048400000000p+12f, 0x1.d5d74c0000000p+11f}, {0x1.7048420000000p+12f, 0x1.d5d74c0000000p+11f});
    addPlaceRows("Earth at t = 0.25", Earth, 0x1.0000000000000p-2,
                 {0x1.7e156e0000000p+12f, 0x1.e60bd20000000p+11f}, {0x1.7e15700000000p+12f, 0x1.e60bd20000000p+11f});
    addPlaceRows("Mars at t = 0.25", Mars, 0x1.0000000000000p-2,
                 {0x1.b16a120000000p+12f, 0x1.dafd560000000p+11f}, {0x1.b16a140000000p+12f, 0x1.dafd560000000p+11f});
    addPlaceRows("Jupiter at t = 0.15", Jupiter, 0x1.3333333333334p-3,
                 {0x1.64a0ba0000000p+13f, 0x1.d6b5260000000p+11f}, {0x1.64a0bc0000000p+13f, 0x1.d6b5260000000p+11f});
    addPlaceRows("Saturn at t = 0.2", Saturn, 0x1.999999999999ap-3,
                 {0x1.df83580000000p+13f, 0x1.db2b900000000p+11f}, {0x1.df835a0000000p+13f, 0x1.db2b900000000p+11f});
    addPlaceRows("Uranus at t = 1.0", Uranus, 0x1.0000000000001p+0,
                 {0x1.a5da5a0000000p+14f, 0x1.5862f40000000p+12f}, {0x1.a5da5c0000000p+14f, 0x1.5862f40000000p+12f});
    addPlaceRows("Neptune at t = 1.5", Neptune, 0x1.8000000000003p+0,
                 {0x1.2681b20000000p+15f, 0x1.b579d40000000p+12f}, {0x1.2681b40000000p+15f, 0x1.b579d40000000p+12f});
    addPlaceRows("Pluto at t = 0.75", Pluto, 0x1.8000000000001p-1,
                 {0x1.4802d80000000p+15f, 0x1.29bda60000000p+14f}, {0x1.4802da0000000p+15f, 0x1.29bda60000000p+14f});
}

void ArithmeticTest::planetPlace()
{
    QFETCH(Form, form);
    QFETCH(Planet, planet);
    QFETCH(double, t);
    QFETCH(float, x);
    QFETCH(float, y);
    const ViewState view = viewOf(View::Design);
    const FigurePoint p = form == Form::Still ? ::planetPlace(planet, t, view)
                                              : planetPlaceInStep(planet, t, StepFrame::of(view), view);
    COMPARE_EXACTLY(p.x, x);
    COMPARE_EXACTLY(p.y, y);
}

QTEST_APPLESS_MAIN(ArithmeticTest)
#include "tst_arithmetic.moc"
