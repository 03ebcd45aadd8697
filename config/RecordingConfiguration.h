// The logic of the product-parameter, output-file and record-mode popups: which fields are
// dimmed or shown for the values they hold, the forbidden-sign warning of product
// parameters and the choice of the output directory.
#pragma once

namespace orvix {

// Record files are written at all (1) or not (0): the save-data box as last read. The
// recording run reads the box again when it starts.
extern int saveData;

void EnaProParas();
void EnaSaveData();
void EnaOutPathAuto();
void EnaOutPathMan();
void EditSelectDataRec();

// Callbacks on commit.
void CBF_CbEnaProParas();
void CBF_StringProdPara(int k); // the text of product parameter k fired
void CBF_CbEnaSaveData();
void CBF_CbEnaOutPathAuto();
void CBF_CbEnaOutPathMan();
void CBF_ButtonSelOutDir();
void CBF_EditSelectDataRec();

} // namespace orvix
