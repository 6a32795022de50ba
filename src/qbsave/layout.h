// The printed layout of a decoded binary save: the module first, then the
// procedures sorted by name, each followed by one empty line, with DEFtype
// lines before a procedure whose defaults differ from those printed so far.
#ifndef VERTO_QBSAVE_LAYOUT_H_
#define VERTO_QBSAVE_LAYOUT_H_

#include <vector>

#include "qbsave/decoder.h"
#include "qbsave/section_chain.h"
#include "qbsave/section_renderer.h"

namespace verto::qbsave {

// Moves the lines of the decoded sections to `text` in the editor's order
// and records the undecoded ones.
void LayOut(const std::vector<Section>& sections, std::vector<RenderedSection>& rendered, bool qbx71,
            BinarySaveText& text);

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_LAYOUT_H_
