// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The placement rules give the same doubles on every processor: each product
// and each sum rounded on its own, as written, never a multiplication fused
// with the following addition (which aarch64 compilers emit unless told not
// to, -ffp-contract=off in CMakeLists.txt). The expected values were computed
// once outside the program, with Python's double arithmetic one operation at
// a time in the order of the rules, and are compared bit for bit; a fused
// multiply-add changes the last bit of several of them.

#include "ExactNumbers.h"
#include "scene/Placement.h"

#include <QTest>


namespace {

enum class View { Load, Turned, Far };

// Which form of a rule is evaluated: the still picture's, from the view as it
// stands, or the animation step's, from the frame frozen when the step began.
enum class Form { Still, Step };

struct Expected
{
    double x;
    double y;
};

// Three views in twips: as loaded on a 1024 x 700 pixel drawing area; zoomed,
// tilted and panned; the whole system in a wider area, tilted far toward the
// side, with a unit length that single precision rounds (8000 / 3).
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
    }
    view.plutoPhase = view.tilt * view.pi / 2;
    return view;
}

} // namespace

Q_DECLARE_METATYPE(View)
Q_DECLARE_METATYPE(Form)

namespace {

// One row for each form of the planets' rule.
void addPlanetRows(const char *name, View view, double R, double angle, Expected still, Expected step)
{
    QTest::addRow("%s, still", name) << Form::Still << view << R << angle << still.x << still.y;
    QTest::addRow("%s, step", name) << Form::Step << view << R << angle << step.x << step.y;
}

// One row for each form of Pluto's rule, both expecting the same point.
void addPlutoRows(const char *name, View view, double theta, Expected both)
{
    QTest::addRow("%s, still", name) << Form::Still << view << theta << both.x << both.y;
    QTest::addRow("%s, step", name) << Form::Step << view << theta << both.x << both.y;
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
    // these views the same doubles as the still picture's.
    addPlutoRows("load: at 0.3", View::Load, 0.3, {0x1.ee055d4f7ab1dp+15, -0x1.40c67c9ee9912p+13});
    addPlutoRows("load: at 4.1", View::Load, 4.1, {-0x1.88b054e6f6042p+14, 0x1.78a318bed8723p+15});
    addPlutoRows("load: at 5.9", View::Load, 5.9, {0x1.e173c23d8058ap+15, 0x1.84ba198042c87p+14});
    addPlutoRows("turned: at 0.3", View::Turned, 0.3, {0x1.1f58868867ab9p+16, 0x1.c14730ed85295p+13});
    addPlutoRows("turned: at 4.1", View::Turned, 4.1, {-0x1.04a685492be13p+15, 0x1.c13a8cc620fdcp+14});
    addPlutoRows("turned: at 5.9", View::Turned, 5.9, {0x1.17bddfc15e4a1p+16, 0x1.4c835cbe077d8p+15});
    addPlutoRows("far: at 0.3", View::Far, 0.3, {0x1.cd1fd86efb92ap+13, 0x1.33c810304f0cap+12});
    addPlutoRows("far: at 4.1", View::Far, 4.1, {0x1.f5746497001fbp+12, 0x1.aadccc3ffa18fp+11});
    addPlutoRows("far: at 5.9", View::Far, 5.9, {0x1.c94b3de3e2a79p+13, 0x1.527ae72bb686bp+12});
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

QTEST_APPLESS_MAIN(ArithmeticTest)
#include "tst_arithmetic.moc"
