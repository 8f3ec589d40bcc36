/*
 * Runs the shared canvas contract suite against the Qt surfaces: one without a device, an image,
 * and a PDF page at its own 600 dpi and laid out at 96. Each factory makes sure the Qt application
 * exists before it builds a surface, since fonts need it.
 */
#include <QBuffer>
#include <QPdfWriter>

#include "platform/qt/WLQtCanvas.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/CanvasContract.h"

namespace {

// Buffer must stay declared before Writer: members are built in that order, and Writer's
// initialiser opens the buffer.
struct TPdfTarget {
  TPdfTarget() : Writer(OpenBuffer()) { Writer.setResolution(600); }
  QIODevice* OpenBuffer() {
    Buffer.open(QIODevice::WriteOnly);
    return &Buffer;
  }
  QBuffer Buffer;
  QPdfWriter Writer;
};

// A page of a PDF at 600 dpi; the writer lives as long as the surface.
class TPdfCanvas : private TPdfTarget, public TWLQtPagedCanvas {
public:
  // TPdfTarget has to be the first base, so that the writer is ready when the canvas begins
  // painting and is destroyed after the canvas has ended.
  explicit TPdfCanvas(int ppi) : TPdfTarget(), TWLQtPagedCanvas(Writer, ppi) {}
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Qt, CanvasContract,
    ::testing::Values(TCanvasFactory{"Measuring",
                                     [] {
                                       EnsureQtApp();
                                       return std::make_unique<TWLQtCanvas>();
                                     },
                                     1},
                      TCanvasFactory{"Image",
                                     [] {
                                       EnsureQtApp();
                                       return std::make_unique<TWLQtImageCanvas>(200, 100);
                                     },
                                     1},
                      TCanvasFactory{"Pdf600",
                                     [] {
                                       EnsureQtApp();
                                       return std::make_unique<TPdfCanvas>(0);
                                     },
                                     1},
                      TCanvasFactory{"Pdf600At96",
                                     [] {
                                       EnsureQtApp();
                                       return std::make_unique<TPdfCanvas>(96);
                                     },
                                     1}),
    CanvasFactoryName);
