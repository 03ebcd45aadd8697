#include "scope/LiveData.h"

#include "base/AppState.h"
#include "scope/DataPanel.h"
#include "toolkit/Panels.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <qcustomplot.h>

namespace orvix {

void DispVis() {
    source = static_cast<u16>(datapanel->sourceSelector->currentIndex());
    struct Visibility {
        bool norm, intensity, gf, chRef, chDif, graphNorm, graphInt, graphGf, graphRaw;
    };
    static constexpr Visibility table[] = {
        {true, true, false, false, true, true, false, false, false},
        {true, true, false, false, true, false, true, false, false},
        {false, false, true, true, false, false, false, true, false},
        {false, false, false, true, true, false, false, false, true},
    };
    if (source > 3)
        return;
    const Visibility& v = table[source];
    datapanel->dispNorm->setVisible(v.norm);
    datapanel->dispInt->setVisible(v.intensity);
    datapanel->dispGf->setVisible(v.gf);
    datapanel->dispChRef->setVisible(v.chRef);
    datapanel->barChRef->setVisible(v.chRef);
    datapanel->dispChDif->setVisible(v.chDif);
    datapanel->barChDif->setVisible(v.chDif);
    datapanel->graphNorm->setVisible(v.graphNorm);
    datapanel->graphInt->setVisible(v.graphInt);
    datapanel->graphGf->setVisible(v.graphGf);
    datapanel->graphRaw->setVisible(v.graphRaw);
}

} // namespace orvix
