// The logic of the product-parameter, output-file and record-mode popups: which fields are
// dimmed or shown for the values they hold, the forbidden-sign warning of product
// parameters and the choice of the output directory.
#pragma once

namespace orvix {

void EnaProParas();
void EnaSaveData();
void EnaOutPathAuto();
void EnaOutPathMan();
void EditSelectDataRec();

// Callbacks, run once the model holds the control's new value.
void CBF_CbEnaProParas();
void CBF_StringProdPara(int k); // the text of product parameter k fired
void CBF_CbEnaSaveData();
void CBF_CbEnaOutPathAuto();
void CBF_CbEnaOutPathMan();
void CBF_ButtonSelOutDir();
void CBF_EditSelectDataRec();

} // namespace orvix
