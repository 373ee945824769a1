#pragma once
// A text definition file for the list window tests: every caption and message names its own key,
// so an expected text shows which keys were joined; the kind texts are the real codes.

#include "texts/messages.h"

namespace pelkano::test {

inline constexpr const char* kListTestMsg =
    "[Config]\r\nVersion=1.70\r\n"
    "[FRMLIST]\r\n"
    "Text1=L1\r\nText2=No.\r\nText3=Kind\r\nText4=Dia\r\nText5=Rad\r\nText6=Name\r\n"
    "Text7=Arb\r\nText8=Shift\r\nText9=Pen\r\nText10=Feed\r\nText11=L11\r\nText12=L12\r\n"
    "Text13=L13\r\nText14=L14\r\nText15=L15\r\nText21=L21\r\nText22=L22\r\nText23=L23\r\n"
    "Text24=L24\r\nText25=L25\r\nText26=L26\r\nText27=L27\r\nText28=L28\r\nText29=L29\r\n"
    "[MSG]\r\n"
    "MSG2=M2\r\nMSG3=M3\r\nMSG5=M5\r\nMSG6=M6\r\nMSG7=M7\r\nMSG9=M9\r\nMSG10=M10\r\n"
    "MSG11=M11\r\nMSG12=M12\r\nMSG13=M13\r\nMSG16=M16\r\nMSG17-1=M17a\r\nMSG17-2=M17b\r\n"
    "MSG30=M30\r\nMSG33=\"M33 \"\r\nMSG188=M188 %1 %2\r\n"
    "[STRING]\r\n"
    "Str0=\"\"\r\nStr1=CUT\r\nStr2=BAL\r\nStr3=TAP\r\nStr4=FLA\r\nStr5=BUL\r\nStr6=VER\r\n"
    "Str7=KEG\r\nStr8=OVA\r\nStr9=RAD\r\nStr15=T-T\r\n"
    "Str10=None\r\nStr11=Stepped\r\nStr12=Inclined\r\nStr13=PerStage\r\nStr14=NoBatch\r\n"
    "Str20=Step\r\nStr21=Taper\r\nStr31=ON\r\nStr80=Tool definition\r\n"
    "Str40=\"a40 \"\r\nStr41=\"a41 \"\r\nStr42=\"a42 \"\r\nStr43=\"a43 \"\r\nStr44=\"a44 \"\r\n"
    "Str45=\"a45 \"\r\nStr46=\"a46 \"\r\nStr47=\"a47 \"\r\nStr81=\"a81 \"\r\nStr82=\"a82 \"\r\n"
    "Str83=\"a83 \"\r\nStr84=\"Limit \"\r\nStr85=ToFile\r\nStr86=Stop\r\nStr87=\"a87 \"\r\n"
    "Str88=\"a88 \"\r\nStr89=\"a89 \"\r\nStr90=\"a90 \"\r\nStr91=\"a91 \"\r\nStr92=\"a92 \"\r\n"
    "Str93=\"a93 \"\r\nStr94=\"a94 \"\r\n";

inline MessageTables ListTestTexts() {
  MessageTables t;
  t.Load(DecodeLines(kListTestMsg));
  return t;
}

}  // namespace pelkano::test
