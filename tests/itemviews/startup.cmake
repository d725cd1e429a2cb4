# The framework a program starts on, made and torn down as one.
orvo_test(itemviews_startup_test ${CMAKE_CURRENT_LIST_DIR}/SAppStartupTest.cpp
  LIBS wui_itemviews wui_sys_skin wui_sys_res)
