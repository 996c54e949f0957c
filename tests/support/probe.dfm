object ProbeForm: TProbeForm
  Width = 300
  Height = 200
  Caption = 'Probe'
  Position = poDesktopCenter
  object Label1: TLabel
    Left = 8
    Top = 8
    Caption = '...'
  end
  object Button1: TButton
    Left = 8
    Top = 40
    Width = 80
    Height = 25
    Caption = 'one'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 8
    Top = 70
    Width = 80
    Height = 25
    Caption = 'two'
    TabOrder = 1
    OnClick = Button2Click
  end
  object Button3: TButton
    Left = 8
    Top = 100
    Width = 80
    Height = 25
    Caption = 'three'
    TabOrder = 2
    OnClick = Button3Click
  end
  object Button4: TButton
    Left = 8
    Top = 130
    Width = 80
    Height = 25
    Caption = 'four'
    TabOrder = 3
    OnClick = Button4Click
  end
end
