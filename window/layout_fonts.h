// The families the layout's fonts are drawn in on this machine.
#pragma once

#include <QString>

namespace tarvel {

// The layout's own family where this machine has it. Otherwise the first installed of those
// closest to it in width, as the labels were laid out for the original and must still end
// inside their panels; or, where none of them is either, the layout's own, for the toolkit's
// fallback.
//
// The fonts of the layout name the family they are drawn in: a family that is not there makes
// the toolkit search the machine's fonts for the closest one each time it resolves it.
QString drawnFamily(const QString& layoutFamily);

} // namespace tarvel
