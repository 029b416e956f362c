#The windows of the run kinds : the action, query and command windows on the
#object window base, and the setup wizard.The program installs them as
#the descriptor kinds' window makers (installRunWindows).
zv_add_sources(
    gen WINDOWS run_window.cpp action_window.cpp query_window.cpp doit_window.cpp setup_window.cpp run_windows.cpp)
