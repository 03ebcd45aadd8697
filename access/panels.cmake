# Password popups.
target_sources(orvix_gui PRIVATE
    PasswordField.h
    PasswordField.cpp
    PasswordPanel.h
    PasswordPanel.cpp
    ChangePwPanel.h
    ChangePwPanel.cpp
)
